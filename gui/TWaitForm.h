#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;
class QToolButton;

namespace ostrinel {

// The small borderless window kept on top while the workflow works. The work holds the
// event loop, so every change of it is painted at once.
class TWaitForm : public QWidget {
  Q_OBJECT

 public:
  // The window is centred on owner each time it is shown; owner must outlive it.
  explicit TWaitForm(QWidget* owner);

  // show true: the window becomes visible (not modal) with its second line reset to
  // "...", the Cancel button shown only when withCancel, and it is painted before this
  // returns. show false: the window is hidden.
  void ShowWaitWindow(bool show, bool withCancel);

  // The second line names the file being worked on, number (1-based) of count, and
  // the bar shows the files done of count, when count is more than one; painted
  // before this returns. ShowWaitWindow sets the bar back to busy.
  void SetProgress(int number, int count);

 private:
  void PaintNow();

  QWidget* owner_;
  QProgressBar* Animate1;
  QLabel* Label1;
  QLabel* Label2;
  QToolButton* SpeedButton1;
};

}  // namespace ostrinel
