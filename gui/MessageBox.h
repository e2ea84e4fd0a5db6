#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <vector>

class QWidget;

namespace ostrinel {

// The message boxes of the windows: titled with the application title, modal, returning
// once dismissed; one OK button, or for a question a button that goes ahead and Cancel. Tests answer them through SetNextAnswer, so that no
// box waits for a user.
class MessageBox {
 public:
  enum Kind { kInformation, kErrorReport, kQuestion };

  // A box the hook answered in place of a user.
  struct Answered {
    Kind kind;
    QString title;
    QString text;
    // The object names of the windows that were up beside the main window.
    QStringList windows_up;
  };

  // An information box, without icon. parent may be null.
  static QMessageBox::StandardButton Information(QWidget* parent, const QString& text);
  // The general error report: the error's message beside a stop icon.
  static QMessageBox::StandardButton ErrorReport(QWidget* parent, const QString& text);

  // A question with a warning icon: true when the user pressed the button named go
  // (its answer for the hook is QMessageBox::Yes), false for Cancel or a closed box.
  static bool Question(QWidget* parent, const QString& text, const QString& go);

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
  static QMessageBox::StandardButton Show(Kind kind, QWidget* parent, const QString& text,
                                          const QString& go = QString());
};

}  // namespace ostrinel
