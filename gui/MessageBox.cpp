/*
 * Shows the program's modal boxes, or answers them from a queue when one has been filled. The
 * three box functions all go through Show, which looks first at a queue shared by the whole
 * process; a queued answer is used up and the box it replaces is recorded, with no window made.
 * With an empty queue a real box runs its own event loop until it is dismissed.
 */
#include "MessageBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <deque>

#include "MetadataWorkflow.h"

namespace ostrinel {
namespace {

struct AnswerHook {
  std::deque<QMessageBox::StandardButton> pending;
  std::vector<MessageBox::Answered> answered;
};

AnswerHook& Hook() {
  static AnswerHook hook;
  return hook;
}

QString ApplicationTitle() {
  return QString::fromUtf8(kApplicationTitle.data(),
                           static_cast<qsizetype>(kApplicationTitle.size()));
}

}  // namespace

QMessageBox::StandardButton MessageBox::Information(QWidget* parent, const QString& text) {
  return Show(kInformation, parent, text);
}

QMessageBox::StandardButton MessageBox::ErrorReport(QWidget* parent, const QString& text) {
  return Show(kErrorReport, parent, text);
}

bool MessageBox::Question(QWidget* parent, const QString& text, const QString& go) {
  return Show(kQuestion, parent, text, go) == QMessageBox::Yes;
}

QMessageBox::StandardButton MessageBox::Show(Kind kind, QWidget* parent, const QString& text,
                                             const QString& go) {
  AnswerHook& hook = Hook();
  if (!hook.pending.empty()) {
    // The answer is returned as queued, not matched against the buttons of the box: Ok queued for
    // a question makes Question return false.
    const QMessageBox::StandardButton answer = hook.pending.front();
    hook.pending.pop_front();
    QStringList windows_up;
    for (const QWidget* window : QApplication::topLevelWidgets()) {
      // The main window is left out by its object name, so the list holds just what else is
      // visible, such as a wait window.
      if (window->isVisible() && window->objectName() != QLatin1String("fmMain")) {
        windows_up << window->objectName();
      }
    }
    hook.answered.push_back({kind, ApplicationTitle(), text, windows_up});
    return answer;
  }
  if (kind == kQuestion) {
    QMessageBox box(QMessageBox::Warning, ApplicationTitle(), text,
                    QMessageBox::Yes | QMessageBox::Cancel, parent);
    box.button(QMessageBox::Yes)->setText(go);
    // Enter pressed without looking then cancels; closing the box counts as Cancel too.
    box.setDefaultButton(QMessageBox::Cancel);
    return static_cast<QMessageBox::StandardButton>(box.exec());
  }
  QMessageBox box(kind == kErrorReport ? QMessageBox::Critical : QMessageBox::NoIcon,
                  ApplicationTitle(), text, QMessageBox::Ok, parent);
  return static_cast<QMessageBox::StandardButton>(box.exec());
}

void MessageBox::SetNextAnswer(QMessageBox::StandardButton answer) {
  Hook().pending.push_back(answer);
}

int MessageBox::PendingAnswers() {
  return static_cast<int>(Hook().pending.size());
}

const std::vector<MessageBox::Answered>& MessageBox::AnsweredBoxes() {
  return Hook().answered;
}

void MessageBox::ResetAnswers() {
  Hook() = AnswerHook();
}

}  // namespace ostrinel
