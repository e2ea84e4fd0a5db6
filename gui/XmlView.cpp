#include "XmlView.h"

#include <QFile>
#include <QFontDatabase>
#include <QScrollBar>
#include <QUrl>

namespace ostrinel {

XmlView::XmlView(QWidget* parent) : QTextBrowser(parent) {
  setOpenLinks(false);
  setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  // Browsers show XML on a white page whatever the desktop's colours.
  QPalette page = palette();
  page.setColor(QPalette::Base, Qt::white);
  page.setColor(QPalette::Text, Qt::black);
  setPalette(page);
  connect(this, &QTextBrowser::anchorClicked, this, &XmlView::OpenLink);
}

void XmlView::ShowFile(const QString& path) {
  QFile file(path);
  if (file.open(QIODevice::ReadOnly)) {
    lines_ = LayOutXml(file.readAll());
  } else {
    lines_ = {{XmlLine::kError, 0, {{XmlRole::kError, path + ": " + file.errorString()}}}};
  }
  folded_.assign(lines_.size(), false);
  Render();
}

void XmlView::ToggleFold(int line) {
  if (line < 0 || line >= static_cast<int>(lines_.size())) return;
  if (lines_[static_cast<size_t>(line)].end < 0) return;
  folded_[static_cast<size_t>(line)] = !folded_[static_cast<size_t>(line)];
  Render();
}

void XmlView::OpenLink(const QUrl& url) {
  if (url.scheme() != QLatin1String("fold")) return;
  bool number = false;
  const int line = url.path().toInt(&number);
  if (number) ToggleFold(line);
}

// The view stays where it was scrolled to, so a fold does not jump away from the click.
void XmlView::Render() {
  const int scrolled = verticalScrollBar()->value();
  const int indent = fontMetrics().horizontalAdvance(QStringLiteral("\u25BE\u00A0"));
  setHtml(XmlLinesToHtml(lines_, folded_, indent));
  verticalScrollBar()->setValue(scrolled);
}

}  // namespace ostrinel
