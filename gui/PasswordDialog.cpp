/*
 * Asks for a file's password in a modal dialog, or takes the reply from a queue filled beforehand.
 * Ask uses up one queued reply if there is one, and otherwise builds the dialog on the stack and
 * runs it. The queue and its counter sit in one static object, so they outlast each dialog until
 * ResetAnswers replaces them.
 */
#include "PasswordDialog.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <deque>

#include "MetadataWorkflow.h"

namespace ostrinel {
namespace {

struct AnswerHook {
  // An entry without a value stands for Cancel; one that holds an empty string is still an OK.
  std::deque<std::optional<QString>> pending;
  int asked = 0;
};

AnswerHook& Hook() {
  static AnswerHook hook;
  return hook;
}

}  // namespace

PasswordDialog::PasswordDialog(const QString& fileName, bool again, QWidget* parent)
    : QDialog(parent) {
  setObjectName("PasswordDialog");
  setWindowTitle(QString::fromUtf8(kApplicationTitle.data(),
                                   static_cast<qsizetype>(kApplicationTitle.size())));
  // The prompt names the file without its folders: "/data/in/a.pdf" shows as "a.pdf".
  const QString name = QFileInfo(fileName).fileName();
  lbPrompt = new QLabel(again ? tr("The password is wrong. Password for %1:").arg(name)
                              : tr("%1 needs a password:").arg(name),
                        this);
  lbPrompt->setObjectName("lbPrompt");
  edPassword = new QLineEdit(this);
  edPassword->setObjectName("edPassword");
  edPassword->setEchoMode(QLineEdit::Password);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lbPrompt);
  layout->addWidget(edPassword);
  layout->addWidget(buttons);
}

bool PasswordDialog::Ask(QWidget* parent, const QString& fileName, bool again,
                         QString* password) {
  // Cleared before either path is taken, so a password from an earlier try does not survive a
  // Cancel. The pointer must not be null.
  password->clear();
  AnswerHook& hook = Hook();
  if (!hook.pending.empty()) {
    std::optional<QString> answer = hook.pending.front();
    hook.pending.pop_front();
    // Counts replies taken from the queue, Cancel included; a dialog shown to a user does not
    // change it.
    ++hook.asked;
    if (answer) *password = *answer;
    return answer.has_value();
  }
  PasswordDialog box(fileName, again, parent);
  if (box.exec() != QDialog::Accepted) return false;
  *password = box.edPassword->text();
  box.edPassword->clear();
  return true;
}

void PasswordDialog::SetNextAnswer(std::optional<QString> answer) {
  Hook().pending.push_back(std::move(answer));
}

int PasswordDialog::Asked() {
  return Hook().asked;
}

void PasswordDialog::ResetAnswers() {
  Hook() = AnswerHook();
}

}  // namespace ostrinel
