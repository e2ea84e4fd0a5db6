#include "FileNames.h"

#include <QByteArray>
#include <QFile>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "Utf8.h"

namespace ostrinel {
namespace {

// The first and last escapes of a byte in ArgumentText: bytes below 0x80 are always
// characters of their own.
constexpr char16_t kFirstByteEscape = 0xDC80;
constexpr char16_t kLastByteEscape = 0xDCFF;

// The bytes of url's path, its percent escapes decoded: exactly the name the file
// manager encoded, UTF-8 or not.
std::string PathBytes(const QUrl& url) {
  const QByteArray bytes = QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

}  // namespace

std::string ToFileName(const QString& path) {
  const QByteArray bytes = QFile::encodeName(path);
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

QString FromFileName(const std::string& name) {
  return QFile::decodeName(QByteArray(name.data(), static_cast<qsizetype>(name.size())));
}

// A url with a host names a file on another machine (a share); toLocalFile gives it
// the form the system knows, and its bytes as Qt spells them.
std::vector<std::string> DroppedFileNames(const QList<QUrl>& urls) {
  std::vector<std::string> names;
  for (const QUrl& url : urls) {
    if (!url.isLocalFile()) continue;
    names.push_back(url.host().isEmpty() ? PathBytes(url) : ToFileName(url.toLocalFile()));
  }
  return names;
}

QString ArgumentText(const std::string& bytes) {
  QString text;
  const std::string_view view(bytes);
  for (std::size_t at = 0; at < view.size();) {
    const std::size_t length = Utf8SequenceAt(view.substr(at));
    if (length == 0) {
      text += QChar(static_cast<char16_t>(0xDC00 + static_cast<unsigned char>(view[at])));
      at += 1;
    } else {
      text += QString::fromUtf8(view.data() + at, static_cast<qsizetype>(length));
      at += length;
    }
  }
  return text;
}

// A lone surrogate that is no escape of a byte names no byte; it is written as
// U+FFFD, as Qt would write it.
std::string ArgumentBytes(const QString& text) {
  std::string bytes;
  for (qsizetype at = 0; at < text.size(); ++at) {
    const char16_t unit = text[at].unicode();
    if (QChar::isHighSurrogate(unit) && at + 1 < text.size() && text[at + 1].isLowSurrogate()) {
      AppendUtf8(bytes, QChar::surrogateToUcs4(unit, text[++at].unicode()));
    } else if (unit >= kFirstByteEscape && unit <= kLastByteEscape) {
      bytes += static_cast<char>(unit - 0xDC00);
    } else {
      AppendUtf8(bytes, unit);  // a lone surrogate becomes U+FFFD
    }
  }
  return bytes;
}

// An argument is made absolute by bytes, as QFileInfo cannot for a name that is
// not UTF-8.
std::vector<std::string> CommandLineFileNames(const QStringList& arguments) {
  std::vector<std::string> names;
  for (const QString& argument : arguments) {
    const std::filesystem::path given(ArgumentBytes(argument));
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(given, error);
    names.push_back((error ? given : absolute).lexically_normal().string());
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
