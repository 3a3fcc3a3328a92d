#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "netlib/common/CollectionExtensions.h"
#include "netlib/common/ErrorType.h"
#include "netlib/common/GlobalRandom.h"
#include "netlib/common/Log.h"
#include "netlib/common/LogicException.h"
#include "netlib/common/StaticHook.h"
#include "netlib/common/ThreadException.h"

using namespace Pallomir::Common;
using AppSync::ErrorType;
using AppSync::LogicException;
using CustomRandom = GlobalRandom::CustomRandom;

TEST(CustomRandom, PublishedSequencesForSeeds0And42) {
  struct Case {
    int32_t seed;
    std::vector<int32_t> next;
  };
  const Case cases[] = {
      {0, {1559595546, 1755192844, 1649316166, 1198642031, 442452829}},
      {42, {1434747710, 302596119, 269548474, 1122627734, 361709742}},
  };
  for (const auto& c : cases) {
    CustomRandom r(c.seed);
    for (int32_t expected : c.next) EXPECT_EQ(r.Next(), expected) << "seed " << c.seed;
  }
  // The bounded forms scale the same samples.
  CustomRandom a(42);
  EXPECT_EQ(a.Next(100), 66);
  EXPECT_EQ(a.Next(100), 14);
  CustomRandom b(0);
  EXPECT_DOUBLE_EQ(b.NextDouble(), 1559595546.0 / 2147483647.0);
  // A negative seed and the smallest one stay in range.
  CustomRandom c(std::numeric_limits<int32_t>::min());
  for (int i = 0; i < 100; ++i) EXPECT_GE(c.Next(), 0);
}

TEST(CustomRandom, RangesAndArgumentErrors) {
  CustomRandom r(7);
  EXPECT_THROW(r.Next(-1), std::out_of_range);
  EXPECT_THROW(r.Next(5, 4), std::out_of_range);
  EXPECT_EQ(r.Next(0), 0);
  for (int i = 0; i < 1000; ++i) {
    int32_t v = r.Next(-5, 5);
    EXPECT_GE(v, -5);
    EXPECT_LT(v, 5);
    int32_t wide = r.Next(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    (void)wide;  // the large-range path must not overflow
  }
  uint8_t buf[8] = {};
  CustomRandom(0).NextBytes(buf);
  EXPECT_EQ(buf[0], 1559595546 & 0xFF);
}

TEST(GlobalRandom, HelperRangesIncludeBothEnds) {
  EXPECT_EQ(GlobalRandom::Next(5, 5), 5);
  EXPECT_EQ(GlobalRandom::NextForIndex(0), 0);
  EXPECT_EQ(GlobalRandom::NextForIndex(-2), -2);
  std::set<int32_t> seen;
  for (int i = 0; i < 500; ++i) seen.insert(GlobalRandom::Next(1, 3));
  EXPECT_EQ(seen, (std::set<int32_t>{1, 2, 3}));
  for (int i = 0; i < 200; ++i) {
    double d = GlobalRandom::NextDouble(1.0, 2.0, 100, 2);
    EXPECT_GE(d, 1.0);
    EXPECT_LE(d, 2.0);
    EXPECT_DOUBLE_EQ(d, std::round(d * 100) / 100);
  }
  EXPECT_EQ(GlobalRandom::NextDouble(3.5, 3.5, 10, 1), 3.5);
}

TEST(GlobalRandom, OneGeneratorPerThread) {
  CustomRandom* mine = &GlobalRandom::Local();
  CustomRandom* other = nullptr;
  std::thread([&] { other = &GlobalRandom::Local(); }).join();
  EXPECT_NE(mine, other);
  EXPECT_EQ(mine, &GlobalRandom::Local());
}

TEST(CollectionExtensions, SafeToDictionaryKeepsTheLastOfEqualKeys) {
  struct Row {
    std::string key;
    int value;
  };
  std::vector<Row> rows = {{"a", 1}, {"b", 2}, {"a", 3}};
  auto map = CollectionExtensions::SafeToDictionary(rows, [](const Row& r) { return r.key; });
  EXPECT_EQ(map.size(), 2u);
  EXPECT_EQ(map.at("a").value, 3);
  auto values = CollectionExtensions::SafeToDictionary(
      rows, [](const Row& r) { return r.key; }, [](const Row& r) { return r.value; });
  EXPECT_EQ(values.at("b"), 2);
  const std::vector<Row>* missing = nullptr;
  EXPECT_TRUE(
      CollectionExtensions::SafeToDictionary(missing, [](const Row& r) { return r.key; }).empty());
}

TEST(CollectionExtensions, ShuffleReturnsANewPermutation) {
  std::vector<int> input(50);
  for (int i = 0; i < 50; ++i) input[i] = i;
  auto shuffled = CollectionExtensions::Shuffle(input);
  EXPECT_EQ(input[0], 0);
  EXPECT_EQ(std::multiset<int>(shuffled.begin(), shuffled.end()),
            std::multiset<int>(input.begin(), input.end()));
}

TEST(StaticHook, SubscriptionsEndWhenTheSubscriberGoes) {
  StaticHook<int> hook;
  std::vector<int> seen;
  {
    auto sub = hook.Subscribe([&](int v) { seen.push_back(v); });
    hook.Invoke(1);
    EXPECT_EQ(hook.Count(), 1u);
  }
  hook.Invoke(2);
  EXPECT_EQ(seen, std::vector<int>{1});
  EXPECT_TRUE(hook.Empty());

  // A callback may end its own subscription while it runs.
  Subscription self;
  self = hook.Subscribe([&](int v) {
    seen.push_back(v);
    self.Reset();
  });
  hook.Invoke(3);
  hook.Invoke(4);
  EXPECT_EQ(seen, (std::vector<int>{1, 3}));

  // A subscription that outlives its hook is harmless.
  Subscription late;
  {
    StaticHook<int> shortLived;
    late = shortLived.Subscribe([](int) {});
  }
  late.Reset();
}

TEST(StaticHook, UnsubscribingWaitsForACallRunningOnAnotherThread) {
  StaticHook<> hook;
  std::atomic<bool> inside{false};
  std::atomic<bool> release{false};
  std::atomic<int> callsAfterReset{0};
  std::atomic<bool> reset{false};
  auto sub = hook.Subscribe([&] {
    inside = true;
    while (!release) std::this_thread::yield();
    if (reset) ++callsAfterReset;
  });
  std::thread caller([&] { hook.Invoke(); });
  while (!inside) std::this_thread::yield();
  std::thread releaser([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    release = true;
  });
  sub.Reset();  // returns only once the running call has finished
  reset = true;
  caller.join();
  releaser.join();
  hook.Invoke();
  EXPECT_EQ(callsAfterReset, 0);
}

TEST(Log, HooksGetFormatAndArgumentsUnchangedAndDoNothingEmpty) {
  Log::Info("nobody listens {0}", 1);
  Log::Throw(std::make_exception_ptr(std::runtime_error("x")));  // does not throw

  std::vector<std::string> lines;
  auto sub = Log::InfoLogHandler().Subscribe([&](std::string_view format, const LogArgs& args) {
    lines.push_back(std::string(format) + "|" + (args.empty() ? "" : args[0]) + "|" +
                    Log::Format(format, args));
  });
  Log::Info("{0} ## {1}", "time", 42);
  Log::Debug("not on the info hook");
  Log::Info("bad {5}", 1);
  EXPECT_EQ(lines, (std::vector<std::string>{"{0} ## {1}|time|time ## 42", "bad {5}|1|bad {5}"}));
}

TEST(LogicException, ConstructionAnnouncesAndCarriesTheCode) {
  {
    LogicException quiet(ErrorType::NOT_ENOUGH, "nobody hears this");
    EXPECT_EQ(quiet.ErrorParam1, 0);
    EXPECT_EQ(quiet.ErrorCode, 100);
  }
  std::vector<std::string> heard;
  auto sub = LogicException::OnLogicException().Subscribe([&](const LogicException& e) {
    heard.push_back(std::to_string(e.ErrorCode) + ":" + std::to_string(e.ErrorParam1) + ":" +
                    e.ErrorMessage);
  });
  try {
    throw LogicException(ErrorType::NOT_ENOUGH, 7, "Not Enough assets ... 7 : 1 + -2");
  } catch (const LogicException& e) {
    EXPECT_EQ(e.ErrorType, ErrorType::NOT_ENOUGH);
    EXPECT_STREQ(e.what(), "Not Enough assets ... 7 : 1 + -2");
  }
  LogicException newer(static_cast<ErrorType>(4242), "from a newer server");
  EXPECT_EQ(newer.ErrorCode, 4242);
  EXPECT_EQ(heard, (std::vector<std::string>{"100:7:Not Enough assets ... 7 : 1 + -2",
                                             "4242:0:from a newer server"}));
  EXPECT_EQ(ErrorType::CLIENT_SYNC_TIME_OVER, ErrorType::TOKEN_EXPIRED);
  EXPECT_EQ(static_cast<int>(ErrorType::NETWORK_CONNECT_FAIL), 10001);
}

TEST(ThreadException, WrapsAndDescribesTheFailure) {
  AppSync::ThreadException fromText("worker died");
  EXPECT_EQ(fromText.ToString(), "ThreadException : worker died");
  EXPECT_THROW(std::rethrow_exception(fromText.Detail()), std::runtime_error);
  AppSync::ThreadException wrapped(std::make_exception_ptr(std::out_of_range("index")));
  EXPECT_EQ(wrapped.ToString(), "ThreadException : index");
  EXPECT_THROW(std::rethrow_exception(wrapped.Detail()), std::out_of_range);
}
