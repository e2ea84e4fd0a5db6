#include "TFMAbout.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDesktopServices>
#include <QLabel>
#include <QUrl>
#include <vector>

#include "MakerInfo.h"
#include "QtPrinters.h"
#include "WindowFixture.h"

namespace ostrinel {
namespace {

// Takes the addresses the desktop is asked to open, in place of a browser or mail client.
class UrlRecorder : public QObject {
  Q_OBJECT

 public slots:
  void Open(const QUrl& url) { urls.push_back(url.toString()); }

 public:
  std::vector<QString> urls;
};

class TFMAboutTest : public testing::WindowTest {
 protected:
  TFMAboutTest() {
    for (const char* scheme : kSchemes) {
      QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &recorder_, "Open");
    }
  }
  ~TFMAboutTest() override {
    for (const char* scheme : kSchemes)
      QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
  }

  // Shows the about box from the menu and closes it once it is up; gives its caption and
  // first line as they were shown.
  QString ShowAboutFromMenu() {
    QString shown;
    testing::AnswerModalDialog(window_.get(), [this, &shown] {
      auto* about = window_->findChild<TFMAbout*>();
      if (about == nullptr) return;
      shown = about->windowTitle() + "|" + about->findChild<QLabel*>("Label1")->text();
      about->close();
    });
    Find<QAction>("m1").trigger();
    return shown;
  }

  static constexpr const char* kSchemes[] = {"http", "https", "mailto"};
  UrlRecorder recorder_;
};

TEST_F(TFMAboutTest, ShowsTheVersionEachTimeItIsOpened) {
  EXPECT_EQ(ShowAboutFromMenu(), "About Ostrinel|Ostrinel 2.5.3");
  EXPECT_EQ(window_->findChild<TFMAbout*>(), nullptr) << "destroyed when closed";
  EXPECT_EQ(ShowAboutFromMenu(), "About Ostrinel|Ostrinel 2.5.3");
}

// The links open the maker's addresses, and show only when the build names them.
TEST_F(TFMAboutTest, LinksOpenTheMakersAddressesWhenSet) {
  const QString home = QString::fromUtf8(kMakerUrl);
  const QString mail = "mailto:" + QString::fromUtf8(kMakerEmail);
  TFMAbout about(window_.get());
  about.show();
  EXPECT_EQ(about.findChild<QLabel*>("Label2")->text(), QString::fromUtf8(kMakerLine));
  EXPECT_EQ(about.findChild<QLabel*>("Label5")->isVisible(), !home.isEmpty());
  EXPECT_EQ(about.findChild<QLabel*>("Label4")->isVisible(), !home.isEmpty());
  EXPECT_EQ(about.findChild<QLabel*>("Label7")->isVisible(), kMakerEmail[0] != '\0');
  std::vector<QString> expected;
  if (!home.isEmpty()) {
    emit about.findChild<QLabel*>("Label5")->linkActivated("link");
    expected.push_back(home);
  }
  if (kMakerEmail[0] != '\0') {
    emit about.findChild<QLabel*>("Label7")->linkActivated("link");
    expected.push_back(mail);
  }
  EXPECT_EQ(recorder_.urls, expected);
}

}  // namespace
}  // namespace ostrinel

#include "TFMAbout_test.moc"
