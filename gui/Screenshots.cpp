#include "Screenshots.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <utility>

#include "BatchResults.h"
#include "TFMAbout.h"
#include "TWaitForm.h"
#include "TfmMain.h"

namespace ostrinel {
namespace {

// How often a message box is looked for while files are opened.
constexpr int kBoxWatchMs = 100;
// Time given to the window system to lay out and paint before a picture is taken.
constexpr int kSettleMs = 300;

// Runs the event loop for a while, so that what was just shown is laid out and painted.
void Settle() {
  QEventLoop loop;
  QTimer::singleShot(kSettleMs, &loop, &QEventLoop::quit);
  loop.exec();
}

}  // namespace

Screenshots::Screenshots(TfmMain& window, QString folder)
    : window_(window), folder_(std::move(folder)) {
  box_watch_.setInterval(kBoxWatchMs);
  connect(&box_watch_, &QTimer::timeout, this, &Screenshots::TakeMessageBox);
}

void Screenshots::Start(std::vector<std::string> files) {
  QDir().mkpath(folder_);
  QTimer::singleShot(0, this, [this, files = std::move(files)] {
    Settle();
    box_watch_.start();
    window_.OpenDroppedFiles(files);
    box_watch_.stop();
    TakeWindows();
  });
}

// Runs in the event loop of the box. The signed-file question is answered Cancel, so
// the picture of it leaves the signed file as it was.
void Screenshots::TakeMessageBox() {
  auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
  if (box == nullptr) return;
  ++boxes_;
  if (window_.WaitForm().isVisible() && boxes_ == 1) Take(window_.WaitForm(), "wait");
  if (box->button(QMessageBox::Yes) != nullptr) {
    Take(*box, QStringLiteral("signed-question"));
    box->done(QMessageBox::Cancel);
    return;
  }
  Take(*box, QStringLiteral("message-%1").arg(boxes_));
  box->done(QMessageBox::Ok);
}

// The pages of the files opened, then their remove and its result list.
void Screenshots::TakeWindows() {
  auto* pages = window_.findChild<QTabWidget*>(QStringLiteral("PageControl1"));
  const struct {
    int page;
    const char* name;
  } shots[] = {{0, "main-summary"}, {1, "main-full-metadata"}, {3, "main-everything-found"}};
  for (const auto& shot : shots) {
    pages->setCurrentIndex(shot.page);
    Settle();
    Take(window_, shot.name);
  }
  if (window_.findChild<BatchResults*>()->HoldsBatch()) TakeBatchRemove(*pages);
  pages->setCurrentIndex(0);
  TFMAbout about(&window_);
  about.show();
  Settle();
  Take(about, "about");
  about.close();
  QApplication::exit(failed_ ? 1 : 0);
}

// Only a batch is removed: the files of one are the copies the screenshot script makes.
void Screenshots::TakeBatchRemove(QTabWidget& pages) {
  box_watch_.start();
  window_.findChild<QPushButton*>(QStringLiteral("btnSaveChecked"))->click();
  box_watch_.stop();
  pages.setCurrentIndex(4);
  Settle();
  Take(window_, "main-results");
}

void Screenshots::Take(QWidget& widget, const QString& name) {
  const QString path = QDir(folder_).filePath(name + ".png");
  if (!widget.grab().save(path)) failed_ = true;
}

}  // namespace ostrinel
