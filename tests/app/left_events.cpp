// Every test of the program ends with the events it left queued delivered. A timer or a queued call that a
// screen started just before the program closed would otherwise run in the next test, inside its screens,
// and end them before they are seen; the order the tests run in would then decide whether they pass.

#include <gtest/gtest.h>

#include <QEventLoop>
#include <QTimer>

namespace {

class DeliverLeftEvents : public testing::EmptyTestEventListener {
  void OnTestEnd(const testing::TestInfo&) override {
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&loop] { loop.quit(); });
    loop.exec();
  }
};

const bool registered = [] {
  testing::UnitTest::GetInstance()->listeners().Append(new DeliverLeftEvents);
  return true;
}();

}  // namespace
