#pragma once

// A shown main window over a fake engine, with its full-view folder and its files in a
// temporary folder, and every message box answered by the hook.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "MessageBox.h"
#include "TfmMain.h"
#include "helpers/FakeEngine.h"

namespace ostrinel::testing {

// An XMP packet whose summary shows producer in its first row.
inline std::string ProducerPacket(const std::string& producer) {
  return "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF "
         "xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description "
         "rdf:about=\"\" xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\"><pdf:Producer>" +
         producer + "</pdf:Producer></rdf:Description></rdf:RDF></x:xmpmeta>";
}

// A FakeEngine that runs on_load before each load, to look at the windows mid-work.
class WatchedEngine : public FakeEngine {
 public:
  int LoadFromFile(const std::string& name) override {
    if (on_load) on_load();
    return FakeEngine::LoadFromFile(name);
  }

  std::function<void()> on_load;
};

class WindowTest : public ::testing::Test {
 protected:
  WindowTest() {
    std::string pattern = (std::filesystem::temp_directory_path() / "gui-XXXXXX").string();
    dir_ = ::mkdtemp(pattern.data());
    auto engine = std::make_unique<WatchedEngine>();
    engine_ = engine.get();
    window_ = std::make_unique<TfmMain>(std::move(engine), dir_ + "/cache");
    window_->show();
    MessageBox::ResetAnswers();
  }

  ~WindowTest() override {
    window_.reset();
    MessageBox::ResetAnswers();
    std::filesystem::remove_all(dir_);
  }

  // A file in the temporary folder that the engine loads with load_answer and the
  // packet xmp.
  std::string AddPdf(const std::string& name, const std::string& xmp, int load_answer = 1) {
    const std::string path = dir_ + "/" + name;
    std::ofstream(path) << "original";
    engine_->files[path] = {load_answer, xmp};
    return path;
  }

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

  std::string dir_;
  WatchedEngine* engine_;  // owned by the window's workflow
  std::unique_ptr<TfmMain> window_;
};

}  // namespace ostrinel::testing
