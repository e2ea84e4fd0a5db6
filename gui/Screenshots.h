#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <string>
#include <vector>

class QTabWidget;

namespace ostrinel {

class TfmMain;

// Takes pictures of the windows as PNG files in a folder, for review: opens files as a
// drop of them would, taking each message box that comes up (and the wait window behind
// it) and answering it; then the main window on its pages, for a batch the remove of
// its files (which writes them: give copies) with its questions and the result list,
// and the about box. Quits the application when done: exit code 0, or 1 when a picture
// could not be written.
class Screenshots : public QObject {
  Q_OBJECT

 public:
  // window must outlive this object.
  Screenshots(TfmMain& window, QString folder);

  // Starts from the event loop once the window is shown.
  void Start(std::vector<std::string> files);

 private:
  void TakeMessageBox();
  void TakeWindows();
  void TakeBatchRemove(QTabWidget& pages);
  void Take(QWidget& widget, const QString& name);

  TfmMain& window_;
  QString folder_;
  QTimer box_watch_;
  int boxes_ = 0;
  bool failed_ = false;
};

}  // namespace ostrinel
