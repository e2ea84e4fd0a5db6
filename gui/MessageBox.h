#pragma once

#include <QMessageBox>
#include <QString>
#include <vector>

class QWidget;

namespace ostrinel {

// The message boxes of the windows: titled with the application title, one OK button,
// modal, returning once dismissed. Tests answer them through SetNextAnswer, so that no
// box waits for a user.
class MessageBox {
 public:
  enum Kind { kInformation, kErrorReport };

  // A box the hook answered in place of a user.
  struct Answered {
    Kind kind;
    QString title;
    QString text;
  };

  // An information box, without icon. parent may be null.
  static QMessageBox::StandardButton Information(QWidget* parent, const QString& text);
  // The general error report: the error's message beside a stop icon.
  static QMessageBox::StandardButton ErrorReport(QWidget* parent, const QString& text);

  // The next box is not shown but answered at once with answer; answers queue up, one
  // per box, first set first used.
  static void SetNextAnswer(QMessageBox::StandardButton answer);
  // Answers set and not yet used.
  static int PendingAnswers();
  // The boxes answered so far, oldest first.
  static const std::vector<Answered>& AnsweredBoxes();
  // Forgets pending answers and answered boxes.
  static void ResetAnswers();

 private:
  static QMessageBox::StandardButton Show(Kind kind, QWidget* parent, const QString& text);
};

}  // namespace ostrinel
