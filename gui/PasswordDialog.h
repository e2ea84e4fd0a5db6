#pragma once

#include <QDialog>
#include <QString>
#include <optional>

class QLabel;
class QLineEdit;

namespace ostrinel {

// The box that asks for the password of a file that needs one: a line that names the
// file (and says when the password given before was wrong), a field that shows no
// characters, OK and Cancel. Titled with the application title. Tests answer it
// through SetNextAnswer, so that no box waits for a user.
class PasswordDialog : public QDialog {
  Q_OBJECT

 public:
  PasswordDialog(const QString& fileName, bool again, QWidget* parent = nullptr);

  // Shows the box modally. True with *password set on OK; false on Cancel, leaving
  // *password empty.
  static bool Ask(QWidget* parent, const QString& fileName, bool again, QString* password);

  // The next box is not shown but answered at once: a password for OK, nothing for
  // Cancel. Answers queue up, first set first used; Asked counts the boxes answered.
  static void SetNextAnswer(std::optional<QString> answer);
  static int Asked();
  // Forgets pending answers and the count.
  static void ResetAnswers();

 private:
  QLabel* lbPrompt;
  QLineEdit* edPassword;
};

}  // namespace ostrinel
