#include "PasswordDialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "WindowFixture.h"

namespace ostrinel {
namespace {

using testing::AnswerModalDialog;
using testing::ProducerPacket;
using testing::WindowTest;

class PasswordDialogTest : public WindowTest {
 protected:
  PasswordDialogTest() { PasswordDialog::ResetAnswers(); }
  ~PasswordDialogTest() override { PasswordDialog::ResetAnswers(); }
};

// The box shows no characters of what is typed, names the file, says when the
// password before was wrong, and gives what was typed on OK and nothing on Cancel.
TEST_F(PasswordDialogTest, AsksWithoutEchoAndAnswersOkOrCancel) {
  for (const bool ok : {true, false}) {
    QString typed = "unset";
    AnswerModalDialog(window_.get(), [ok] {
      auto* box = qobject_cast<PasswordDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      auto* field = box->findChild<QLineEdit*>("edPassword");
      EXPECT_EQ(field->echoMode(), QLineEdit::Password);
      EXPECT_TRUE(box->findChild<QLabel*>("lbPrompt")->text().contains("wrong"));
      EXPECT_TRUE(box->findChild<QLabel*>("lbPrompt")->text().contains("a.pdf"));
      QTest::keyClicks(field, "s3cret");
      auto* buttons = box->findChild<QDialogButtonBox*>();
      buttons->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
    });
    EXPECT_EQ(PasswordDialog::Ask(window_.get(), "/x/a.pdf", true, &typed), ok);
    EXPECT_EQ(typed, ok ? "s3cret" : "");
  }
}

// A file that needs a password opens once the box gives it; a cancelled box leaves
// the window as it was, without a message.
TEST_F(PasswordDialogTest, WindowAsksForThePasswordOfAFileThatNeedsOne) {
  const std::string a = AddPdf("a.pdf", ProducerPacket("Prod A"));
  const std::string locked = AddPdf("locked.pdf", ProducerPacket("Prod L"));
  engine_->passwords[locked] = "right";
  window_->OpenDroppedFiles({a});

  PasswordDialog::SetNextAnswer(std::nullopt);
  window_->OpenDroppedFiles({locked});
  EXPECT_EQ(PasswordDialog::Asked(), 1);
  EXPECT_TRUE(MessageBox::AnsweredBoxes().empty());
  EXPECT_EQ(window_->Workflow().CurrentFileName(), a);
  EXPECT_EQ(Producer(), "Prod A");

  PasswordDialog::SetNextAnswer(QString("wrong"));
  PasswordDialog::SetNextAnswer(QString("right"));
  window_->OpenDroppedFiles({locked});
  EXPECT_EQ(PasswordDialog::Asked(), 3);
  EXPECT_TRUE(MessageBox::AnsweredBoxes().empty());
  EXPECT_EQ(window_->Workflow().CurrentFileName(), locked);
  EXPECT_EQ(Producer(), "Prod L");
}

}  // namespace
}  // namespace ostrinel
