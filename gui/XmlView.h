#pragma once

#include <QTextBrowser>
#include <vector>

#include "XmlLayout.h"

namespace ostrinel {

// Shows an XML file the way web browsers show XML: one element per line, indented by
// depth, coloured, on a white page; a click on the triangle before an element with
// children folds or unfolds it.
class XmlView : public QTextBrowser {
  Q_OBJECT

 public:
  explicit XmlView(QWidget* parent = nullptr);

  // Shows the file at path, everything unfolded; a file that cannot be read shows why.
  void ShowFile(const QString& path);
  // Folds or unfolds the element whose start tag is on line `line`; other lines are
  // left alone.
  void ToggleFold(int line);

  const std::vector<XmlLine>& Lines() const { return lines_; }

 private:
  void OpenLink(const QUrl& url);
  void Render();

  std::vector<XmlLine> lines_;
  std::vector<bool> folded_;
};

}  // namespace ostrinel
