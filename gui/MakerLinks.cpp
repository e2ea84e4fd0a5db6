/*
 * Hands the maker's home page or a new mail message to the desktop as a URL, ignoring whether that
 * succeeds.
 */
#include "MakerLinks.h"

#include <QDesktopServices>
#include <QString>
#include <QUrl>

#include "MakerInfo.h"

namespace ostrinel {

void OpenHomePage() {
  QDesktopServices::openUrl(QUrl(QString::fromUtf8(kMakerUrl)));
}

void OpenMailClient() {
  QUrl mail;
  mail.setScheme(QStringLiteral("mailto"));
  mail.setPath(QString::fromUtf8(kMakerEmail));
  QDesktopServices::openUrl(mail);
}

}  // namespace ostrinel
