#include "FileNames.h"

#include <QFile>
#include <QFileInfo>

namespace ostrinel {

std::string ToFileName(const QString& path) {
  const QByteArray bytes = QFile::encodeName(path);
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

QString FromFileName(const std::string& name) {
  return QFile::decodeName(QByteArray(name.data(), static_cast<qsizetype>(name.size())));
}

std::vector<std::string> DroppedFileNames(const QList<QUrl>& urls) {
  std::vector<std::string> names;
  for (const QUrl& url : urls) {
    if (url.isLocalFile()) names.push_back(ToFileName(url.toLocalFile()));
  }
  return names;
}

std::vector<std::string> CommandLineFileNames(const QStringList& arguments) {
  std::vector<std::string> names;
  for (const QString& argument : arguments) {
    names.push_back(ToFileName(QFileInfo(argument).absoluteFilePath()));
  }
  return names;
}

QString QtNameFilter(std::string_view filter) {
  const QStringList parts = QString::fromUtf8(filter.data(), static_cast<qsizetype>(filter.size()))
                                .split(QLatin1Char('|'));
  QStringList entries;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    const QString& description = parts[i];
    // Several patterns are separated by ";" here and by spaces in Qt's form.
    const QString patterns =
        "(" + QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' ')) + ")";
    const QString own = "(" + parts[i + 1] + ")";
    entries << (description.endsWith(own) ? description.chopped(own.size()) + patterns
                                          : description + " " + patterns);
  }
  return entries.join(QStringLiteral(";;"));
}

}  // namespace ostrinel
