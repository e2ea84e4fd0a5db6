// `ostrinel-gui`: the desktop window that shows and removes the XMP metadata of PDF
// files. Files named on the command line are opened as a drop of them would be.
#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>
#include <memory>

#include "EngineFactory.h"
#include "FileNames.h"
#include "FullViewFolder.h"
#include "OstrinelVersion.h"
#include "QuitOnSignal.h"
#include "Screenshots.h"
#include "TfmMain.h"

int main(int argc, char** argv) {
  // A signal that asks the program to end closes the window its normal way.
  ostrinel::QuitOnSignal quit_on_signal;
  // The engine comes first, before any window exists.
  std::unique_ptr<ostrinel::MetadataEngine> engine = ostrinel::MakeEngine();
  QApplication app(argc, argv);
  quit_on_signal.Watch(app);
  QApplication::setApplicationName(QStringLiteral(OSTRINEL_PRODUCT_NAME));
  QApplication::setApplicationVersion(QStringLiteral(OSTRINEL_VERSION));
  QApplication::setDesktopFileName(QStringLiteral("ostrinel-gui"));

  QCommandLineParser parser;
  parser.setApplicationDescription(
      QStringLiteral("Shows and removes the XMP metadata of PDF files."));
  parser.addHelpOption();
  parser.addVersionOption();
  parser.addPositionalArgument(QStringLiteral("files"),
                               QStringLiteral("PDF files to open, as if dropped on the window."),
                               QStringLiteral("[FILE...]"));
  // For review of the windows: writes pictures of them to a folder and quits.
  QCommandLineOption screenshot(QStringLiteral("screenshot"), QString(), QStringLiteral("folder"));
  screenshot.setFlags(QCommandLineOption::HiddenFromHelp);
  parser.addOption(screenshot);
  // Qt would decode argv as UTF-8, losing the bytes of a file name that is not UTF-8;
  // the parser takes them in a form that keeps every byte.
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << ostrinel::ArgumentText(argv[i]);
  parser.process(arguments);

  ostrinel::TfmMain window(std::move(engine), ostrinel::DefaultFullViewFolder());
  window.show();
  const std::vector<std::string> files =
      ostrinel::CommandLineFileNames(parser.positionalArguments());
  ostrinel::Screenshots pictures(
      window, ostrinel::FromFileName(ostrinel::ArgumentBytes(parser.value(screenshot))));
  if (parser.isSet(screenshot)) {
    pictures.Start(files);
  } else if (!files.empty()) {
    QTimer::singleShot(0, &window, [&window, &files] { window.OpenDroppedFiles(files); });
  }
  return ostrinel::QuitOnSignal::ExitStatus(QApplication::exec());
}
