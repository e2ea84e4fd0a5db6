#pragma once

// A shown main window over a fake engine, with its full-view folder and its files in a
// temporary folder, and every message box answered by the hook; and the answering of
// modal dialogs that the tests open through the window.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDropEvent>
#include <QMimeData>
#include <QPointer>
#include <QTableView>
#include <QTimer>
#include <QUrl>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "MessageBox.h"
#include "SummaryModel.h"
#include "TfmMain.h"
#include "helpers/FakeEngine.h"
#include "support/TempDir.h"

namespace ostrinel::testing {

// An XMP packet whose summary shows producer in its first row.
inline std::string ProducerPacket(const std::string& producer) {
  return "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
         "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description "
         "rdf:about=\"\" xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\"><pdf:Producer>" +
         producer + "</pdf:Producer></rdf:Description></rdf:RDF></x:xmpmeta>";
}

// A FakeEngine that runs on_load before each load, to look at the windows mid-work,
// and whose saves stick: a file saved loads again as it was written, so the window's
// reading of a file after its remove shows what the remove left.
class WatchedEngine : public FakeEngine {
 public:
  int LoadFromFile(const std::string& name) override {
    if (on_load) on_load();
    return FakeEngine::LoadFromFile(name);
  }

  // The calls made to read the saved document back are not recorded.
  int SaveToFile(const std::string& name, const SaveOptions& options) override {
    const int answer = FakeEngine::SaveToFile(name, options);
    if (answer != 1) return answer;
    const std::size_t recorded = calls.size();
    File& saved = files[name];
    saved.xmp = GetXMPMetadata();
    saved.information = GetInformation();
    saved.findings.clear();
    for (const MetadataFinding& finding : ListFindings()) {
      if (finding.kind != "xmp" && finding.kind != "info") saved.findings.push_back(finding);
    }
    calls.resize(recorded);
    return answer;
  }

  std::function<void()> on_load;
};

// Runs answer once the event loop of the modal dialog that the caller opens next is up,
// and closes that dialog after answer, whichever way answer left it: having closed the
// dialog, returned early or stopped at a failed ASSERT. A test that fails there ends
// with its failure instead of waiting in the dialog until CTest's time runs out.
inline void AnswerModalDialog(QObject* context, std::function<void()> answer) {
  QTimer::singleShot(0, context, [answer = std::move(answer)] {
    struct CloseOnExit {
      QPointer<QWidget> dialog = QApplication::activeModalWidget();
      ~CloseOnExit() {
        QWidget* open = dialog != nullptr ? dialog.data() : QApplication::activeModalWidget();
        if (open != nullptr && open->isVisible()) open->close();
      }
    } close_on_exit;
    answer();
  });
}

class WindowTest : public ::testing::Test {
 protected:
  WindowTest() {
    auto engine = std::make_unique<WatchedEngine>();
    engine_ = engine.get();
    window_ = std::make_unique<TfmMain>(std::move(engine), dir_ + "/cache");
    window_->show();
    MessageBox::ResetAnswers();
    remove_all_ = Find<QCheckBox>("cbRemoveAll").isChecked();
  }

  // The window keeps its check box in the settings of the run, which the windows of
  // later tests read: a test that ticks it and fails before unticking it must not
  // change them.
  void TearDown() override { Find<QCheckBox>("cbRemoveAll").setChecked(remove_all_); }

  ~WindowTest() override {
    window_.reset();
    MessageBox::ResetAnswers();
  }

  // A file in the temporary folder that the engine loads with load_answer and the
  // packet xmp.
  std::string AddPdf(const std::string& name, const std::string& xmp, int load_answer = 1) {
    const std::string path = dir_ + "/" + name;
    std::ofstream(path) << "original";
    engine_->files[path] = {load_answer, xmp};
    return path;
  }

  const SummaryModel& Summary() {
    return *qobject_cast<const SummaryModel*>(Find<QTableView>("VT").model());
  }
  // The value of the summary's first row: the producer, in packets of ProducerPacket.
  QString Producer() { return Summary().VTGetText(0, 1); }

  template <class Widget>
  Widget& Find(const char* name) {
    auto* found = window_->findChild<Widget*>(QString::fromLatin1(name));
    if (found == nullptr) throw std::runtime_error(std::string("no widget ") + name);
    return *found;
  }

  // Drags urls over the window and drops them there, then lets the event loop run.
  void Drop(const QList<QUrl>& urls, bool* entered = nullptr) {
    QMimeData data;
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window_.get(), &enter);
    if (entered != nullptr) *entered = enter.isAccepted();
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window_.get(), &drop);
    QCoreApplication::processEvents();
  }

  TempDir temp_;
  const std::string dir_ = temp_.path().string();
  WatchedEngine* engine_;  // owned by the window's workflow
  std::unique_ptr<TfmMain> window_;
  bool remove_all_ = false;  // the check box as the window came up
};

}  // namespace ostrinel::testing
