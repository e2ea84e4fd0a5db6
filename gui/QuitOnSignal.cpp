#include "QuitOnSignal.h"

#include <unistd.h>

#include <QSocketNotifier>

namespace ostrinel {
namespace {

// Each signal wrote one byte; a few reads empty the pipe of as many as a user sends,
// and what would be left only wakes the notifier again.
constexpr int kMaxDrainingReads = 16;

}  // namespace

// The notifier belongs to app, and goes with it.
void QuitOnSignal::Watch(QCoreApplication& app) {
  const int fd = pipe_.ReadEnd();
  if (fd < 0) return;
  auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read, &app);
  QObject::connect(notifier, &QSocketNotifier::activated, &app, [fd] {
    char drained[256];
    for (int i = 0; i<kMaxDrainingReads&& ::read(fd, drained, sizeof drained)> 0; ++i) {
    }
    QCoreApplication::quit();
  });
}

}  // namespace ostrinel
