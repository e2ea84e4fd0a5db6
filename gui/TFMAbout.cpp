/*
 * Builds the about dialog and places it each time it is shown. The constructor creates the labels,
 * hides those whose maker text is empty and fixes the size; showEvent then has FormShow fill in
 * the product and version and centre the box. A click on a link label comes back to a slot here,
 * which passes it to the desktop.
 */
#include "TFMAbout.h"

#include <QGridLayout>
#include <QLabel>
#include <QScreen>

#include "MakerInfo.h"
#include "MakerLinks.h"
#include "OstrinelVersion.h"

namespace ostrinel {
namespace {

const QSize kClientSize(292, 152);
constexpr int kFontPoints = 10;

QLabel* NewLabel(const char* name, const QString& text) {
  auto* label = new QLabel(text);
  label->setObjectName(QString::fromLatin1(name));
  return label;
}

// A label that looks and acts like a web link: blue, underlined, a hand cursor.
QLabel* NewLinkLabel(const char* name, const QString& text) {
  // The href is a mere placeholder: the label is not set to open links itself, so a click emits
  // linkActivated and the connected slot picks the target. Escaping keeps characters such as "&"
  // in the text from being read as markup.
  QLabel* label = NewLabel(
      name,
      QStringLiteral("<a href=\"link\" style=\"color:#0000ff; text-decoration:underline\">%1</a>")
          .arg(text.toHtmlEscaped()));
  label->setTextFormat(Qt::RichText);
  label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  label->setCursor(Qt::PointingHandCursor);
  return label;
}

}  // namespace

TFMAbout::TFMAbout(QWidget* owner) : QDialog(owner), Label1(NewLabel("Label1", QString())) {
  setObjectName(QStringLiteral("FMAbout"));
  setWindowTitle(QStringLiteral("About Ostrinel"));
  QFont big = font();
  big.setPointSize(kFontPoints);
  setFont(big);
  QFont bold = big;
  bold.setBold(true);
  Label1->setFont(bold);
  Label1->setAlignment(Qt::AlignCenter);
  QLabel* Label2 = NewLabel("Label2", QString::fromUtf8(kMakerLine));
  Label2->setAlignment(Qt::AlignCenter);
  QLabel* Label5 = NewLinkLabel("Label5", QString::fromUtf8(kMakerUrl));
  QLabel* Label7 = NewLinkLabel("Label7", QString::fromUtf8(kMakerEmail));
  connect(Label5, &QLabel::linkActivated, this, &TFMAbout::Label5Click);
  connect(Label7, &QLabel::linkActivated, this, &TFMAbout::Label7Click);

  QLabel* Label4 = NewLabel("Label4", QStringLiteral("Web: "));
  QLabel* Label6 = NewLabel("Label6", QStringLiteral("Email: "));
  // The labels have no parent until now; adding them to this layout makes them children of the
  // dialog, which then deletes them.
  auto* grid = new QGridLayout(this);
  grid->addWidget(Label1, 0, 0, 1, 2);
  grid->addWidget(Label2, 1, 0, 1, 2);
  grid->addWidget(Label4, 2, 0, Qt::AlignRight);
  grid->addWidget(Label5, 2, 1, Qt::AlignLeft);
  grid->addWidget(Label6, 3, 0, Qt::AlignRight);
  grid->addWidget(Label7, 3, 1, Qt::AlignLeft);
  // A build that names no maker shows no empty line or dead link for it.
  Label2->setVisible(kMakerLine[0] != '\0');
  // Must follow the layout: setVisible(true) on a label without a parent would open it as a window
  // of its own. Hidden labels also take no room in the size hint below.
  for (QLabel* label : {Label4, Label5}) label->setVisible(kMakerUrl[0] != '\0');
  for (QLabel* label : {Label6, Label7}) label->setVisible(kMakerEmail[0] != '\0');
  // The box keeps its size, grown only as far as a long maker's text needs.
  setFixedSize(grid->sizeHint().expandedTo(kClientSize));
}

void TFMAbout::showEvent(QShowEvent* event) {
  // FormShow goes first because its move marks the dialog as placed; QDialog's handler would
  // otherwise centre it on its parent.
  FormShow();
  QDialog::showEvent(event);
}

void TFMAbout::FormShow() {
  Label1->setText(QStringLiteral(OSTRINEL_PRODUCT_NAME " " OSTRINEL_VERSION));
  if (const QScreen* desktop = screen()) {
    // With 1920 by 1040 pixels available from (0, 0) and a box of 292 by 152, the centres are
    // (959, 519) and (145, 75), so the box moves to (814, 444).
    move(desktop->availableGeometry().center() - rect().center());
  }
}

void TFMAbout::Label5Click() {
  OpenHomePage();
}

void TFMAbout::Label7Click() {
  OpenMailClient();
}

}  // namespace ostrinel
