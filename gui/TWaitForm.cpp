#include "TWaitForm.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

namespace ostrinel {
namespace {

// A window system maps a new window asynchronously; this long at most is waited for it
// so that the one paint before the work is not lost on an unmapped window.
constexpr int kExposeWaitMs = 250;

const QSize kClientSize(376, 84);

}  // namespace

TWaitForm::TWaitForm(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      owner_(owner),
      Animate1(new QProgressBar),
      Label1(new QLabel(QStringLiteral("This will take a few minutes. Please be patient..."))),
      Label2(new QLabel(QStringLiteral("..."))),
      SpeedButton1(new QToolButton) {
  setObjectName(QStringLiteral("WaitForm"));
  Animate1->setObjectName(QStringLiteral("Animate1"));
  Animate1->setRange(0, 0);  // no known end: the bar shows that work goes on
  Animate1->setTextVisible(false);
  Animate1->setFixedWidth(80);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label2->setObjectName(QStringLiteral("Label2"));
  Label2->setAlignment(Qt::AlignCenter);
  SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
  SpeedButton1->setText(QStringLiteral("Cancel"));
  SpeedButton1->setAutoRaise(true);
  SpeedButton1->hide();

  // Without a window frame, a drawn border keeps the window apart from what is below.
  auto* frame = new QFrame;
  frame->setFrameShape(QFrame::Box);
  frame->setFrameShadow(QFrame::Plain);
  auto* grid = new QGridLayout(frame);
  grid->addWidget(Animate1, 0, 0, 3, 1, Qt::AlignVCenter);
  grid->addWidget(Label1, 0, 1);
  grid->addWidget(Label2, 1, 1);
  grid->addWidget(SpeedButton1, 2, 1, Qt::AlignHCenter);
  auto* outer = new QGridLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(frame);
  // The window keeps its size, grown only as far as the desktop's font needs.
  setFixedSize(outer->sizeHint().expandedTo(kClientSize));
}

void TWaitForm::ShowWaitWindow(bool show, bool withCancel) {
  if (!show) {
    if (isVisible()) hide();
    return;
  }
  SpeedButton1->setVisible(withCancel);
  Label2->setText(QStringLiteral("..."));
  Animate1->setRange(0, 0);
  const QRect owner_frame = owner_->isVisible() ? owner_->frameGeometry() : owner_->geometry();
  move(owner_frame.center() - rect().center());
  QWidget::show();
  raise();
  PaintNow();
}

void TWaitForm::SetProgress(int number, int count) {
  if (count < 2) return;
  Label2->setText(QStringLiteral("File %1 of %2").arg(number).arg(count));
  // Files are counted: the bar fills with the files done.
  Animate1->setRange(0, count);
  Animate1->setValue(number - 1);
  if (isVisible()) PaintNow();
}

// User input waits until the work is done: only the window system's own events run.
// The timer makes each wait for events end in time when the window system stays quiet.
void TWaitForm::PaintNow() {
  QTimer give_up;
  give_up.setSingleShot(true);
  give_up.start(kExposeWaitMs);
  while (windowHandle() != nullptr && !windowHandle()->isExposed() && give_up.isActive()) {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents |
                                    QEventLoop::WaitForMoreEvents);
  }
  repaint();
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace ostrinel
