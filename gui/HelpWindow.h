#pragma once

#include <QDialog>
#include <QString>

namespace ostrinel {

// The Help menu's window: how to use the window, as the README's section "The window"
// tells it (built into the program), shown as formatted text. Needs no browser.
class HelpWindow : public QDialog {
  Q_OBJECT

 public:
  explicit HelpWindow(QWidget* parent = nullptr);

  // The section in Markdown, without its pictures (their files are not in the program).
  static QString Text();
};

}  // namespace ostrinel
