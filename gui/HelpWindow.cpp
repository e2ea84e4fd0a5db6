#include "HelpWindow.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QStringList>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace ostrinel {
namespace {

// The README as built into the program (gui/CMakeLists.txt).
constexpr char kReadme[] = ":/help/README.md";
constexpr char kSectionTitle[] = "## The window";
const QSize kSize(620, 560);

}  // namespace

HelpWindow::HelpWindow(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("HelpWindow"));
  setWindowTitle(QStringLiteral("Ostrinel Help"));
  auto* text = new QTextBrowser;
  text->setObjectName(QStringLiteral("HelpText"));
  text->setOpenLinks(false);
  text->setMarkdown(Text());
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(text);
  layout->addWidget(buttons);
  resize(kSize);
}

// From the section's title to the next section of the same level; the README is the
// program's own text, read line by line to its end.
QString HelpWindow::Text() {
  QFile readme(QString::fromLatin1(kReadme));
  if (!readme.open(QIODevice::ReadOnly)) return QString();
  const QStringList lines = QString::fromUtf8(readme.readAll()).split(QLatin1Char('\n'));
  QStringList section;
  bool inside = false;
  for (const QString& line : lines) {
    if (line.startsWith(QLatin1String("## "))) inside = line == QLatin1String(kSectionTitle);
    if (inside && !line.startsWith(QLatin1String("!["))) section << line;
  }
  return section.join(QLatin1Char('\n')).trimmed();
}

}  // namespace ostrinel
