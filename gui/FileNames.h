#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <string>
#include <string_view>
#include <vector>

namespace ostrinel {

// A file name as the file system spells it (the bytes the workflow and the engine
// take), from Qt's form, and back. Qt reads names as UTF-8: a name that is not UTF-8
// shows with U+FFFD for its other bytes, and ToFileName of that text names another
// file. So names are carried as bytes, and these two serve where Qt gives no bytes
// (the open dialog: best effort) and for showing a name.
std::string ToFileName(const QString& path);
QString FromFileName(const std::string& name);

// The local files among dropped urls, in drop order; other urls are left out. The
// bytes come from each url's encoded path, so a name that is not UTF-8 ("caf%E9.pdf")
// is the file's exact name.
std::vector<std::string> DroppedFileNames(const QList<QUrl>& urls);

// Text that keeps every byte of a command-line argument: well-formed UTF-8 as its
// characters, each other byte as the lone surrogate U+DC00 + byte, which no decoded
// text holds. QCommandLineParser hands such text through as it is; ArgumentBytes
// gives the bytes back.
QString ArgumentText(const std::string& bytes);
std::string ArgumentBytes(const QString& text);

// The files named on the command line, arguments in ArgumentText's form, as bytes,
// each made absolute against the current folder (and ".." and "." taken out).
std::vector<std::string> CommandLineFileNames(const QStringList& arguments);

// An open dialog's filter of "description|pattern" pairs, all separated by "|" (several
// patterns of a pair separated by ";"), in Qt's form: "description (patterns)" entries
// separated by ";;". A description that already ends with its pattern in parentheses
// keeps its own spelling of it.
QString QtNameFilter(std::string_view filter);

}  // namespace ostrinel
