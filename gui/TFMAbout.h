#pragma once

#include <QDialog>

class QLabel;

namespace ostrinel {

// The about box: the product and its version, a line naming the maker, and links to the
// maker's home page and e-mail address. It has no buttons; the window's close box
// closes it.
class TFMAbout : public QDialog {
  Q_OBJECT

 public:
  explicit TFMAbout(QWidget* owner);

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FormShow();
  void Label5Click();
  void Label7Click();

  QLabel* Label1;
};

}  // namespace ostrinel
