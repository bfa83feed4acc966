/*
 * Checks which addresses and app identifiers SystemOpener accepts, and how an accepted address
 * reaches the launcher. The fixture keeps the opener in record-only mode, where an accepted
 * request is noted as "recorded". Two tests switch that mode off and replace PATH, so that either
 * a script in a temporary folder or no launcher at all is found. Results are read back from the
 * shared records and from the log.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/Log.h"
#include "platform/services/SystemOpener.h"
#include "support/TempFolder.h"

namespace cw {
namespace {

class SystemOpenerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SystemOpener::Reset();
    // Set after Reset, so a test begins in record-only mode whatever Reset leaves behind.
    SystemOpener::SetRecordOnly(true);
  }
  void TearDown() override {
    SystemOpener::Reset();
    SystemOpener::SetRecordOnly(true);
  }
};

struct AddressCase {
  const char* address;
  bool opens;
};

class Address : public SystemOpenerTest, public ::testing::WithParamInterface<AddressCase> {};

TEST_P(Address, OnlyHttpAndHttpsWithAHostAreOpened) {
  const AddressCase& c = GetParam();
  // Marks the log's position, so refusals logged by earlier cases are not counted.
  std::size_t since = Log::NextLineNumber();
  EXPECT_EQ(SystemOpener::OpenAddress(c.address), c.opens);
  // A refused address must leave a record as well, not just an opened one.
  ASSERT_EQ(SystemOpener::Records().size(), 1u);
  const OpenRecord& record = SystemOpener::Records()[0];
  EXPECT_EQ(record.kind, "address");
  EXPECT_EQ(record.target, c.address);
  EXPECT_EQ(record.outcome, c.opens ? "recorded" : "refused");
  EXPECT_EQ(Log::Count("refused to open the address", since), c.opens ? 0u : 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Addresses, Address,
    ::testing::Values(AddressCase{"https://copperwave.example/", true},
                      AddressCase{"http://copperwave.example", true},
                      AddressCase{"HTTPS://copperwave.example/news?x=1#top", true},
                      AddressCase{"https://copperwave.example/$(reboot)", true},
                      AddressCase{"file:///etc/passwd", false},
                      AddressCase{"javascript:alert(1)", false},
                      AddressCase{"JavaScript:alert(1)", false}, AddressCase{"", false},
                      AddressCase{"https://", false}, AddressCase{"https:///path", false},
                      AddressCase{"ftp://copperwave.example", false},
                      AddressCase{"-https://copperwave.example", false},
                      AddressCase{"https://copperwave.example/a b", false},
                      AddressCase{"https://copperwave.example/\nsecond", false},
                      AddressCase{"copperwave.example", false}));

TEST_F(SystemOpenerTest, AppIdentifiersMustBeDesktopEntryNames) {
  for (const char* good : {"com.quillstone.copperwave7dunes", "a", "my-app_2"})
    EXPECT_TRUE(SystemOpener::IsAppIdentifier(good)) << good;
  for (const char* bad : {"", "-x", ".hidden", "../evil", "a b", "a;b", "a/b", "--help"})
    EXPECT_FALSE(SystemOpener::IsAppIdentifier(bad)) << bad;
  EXPECT_TRUE(SystemOpener::LaunchApp("com.quillstone.copperwave7dunes"));
  EXPECT_FALSE(SystemOpener::LaunchApp("--help"));
  // The two LaunchApp calls leave a record each; the eleven identifier checks before them leave
  // none.
  ASSERT_EQ(SystemOpener::Records().size(), 2u);
  EXPECT_EQ(SystemOpener::Records()[0].outcome, "recorded");
  EXPECT_EQ(SystemOpener::Records()[1].outcome, "refused");
  EXPECT_EQ(SystemOpener::Records()[1].kind, "app");
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    // No saved value means the variable was unset, which differs from being empty, so it is unset
    // again.
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

std::string WaitForFile(const std::filesystem::path& file) {
  // Polls for at most 200 x 10 ms, about two seconds. If the file never appears, the stream fails
  // to open and the result is an empty string.
  for (int i = 0; i < 200 && !std::filesystem::exists(file); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A stand-in launcher on the PATH that writes down its arguments: the address reaches it as
// one argument, letter for letter, and nothing in it runs as a command.
TEST_F(SystemOpenerTest, AnOpenedAddressIsOneArgumentToTheLauncherWithNoShell) {
  test_support::TempFolder bin{"cw-opener"};
  const std::filesystem::path launcher = bin / "xdg-open";
  {
    std::ofstream script(launcher);
    // The script writes the argument count and then the arguments, with a '|' after each. The
    // output goes to a .tmp file that is renamed when complete, so WaitForFile does not see a
    // half-written args.txt.
    script << "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" > \"" << (bin / "args.txt").string()
           << ".tmp\"\nmv \"" << (bin / "args.txt").string() << ".tmp\" \""
           << (bin / "args.txt").string() << "\"\n";
  }
  chmod(launcher.c_str(), 0755);
  // The temporary folder comes first, so its xdg-open wins; /usr/bin and /bin stay for the
  // script's mv.
  ScopedEnv path("PATH", bin.str() + ":/usr/bin:/bin");
  SystemOpener::SetRecordOnly(false);
  // ${IFS} takes the place of a space, which the address check would refuse. A shell expanding
  // this text would create `ran`; if the text had been put in single quotes, its own quote would
  // end them and `ran2` would appear.
  const std::string address = "https://copperwave.example/$(touch${IFS}" + bin.str() +
                              "/ran)';touch${IFS}" + bin.str() + "/ran2'";
  ASSERT_TRUE(SystemOpener::OpenAddress(address));
  EXPECT_EQ(WaitForFile(bin / "args.txt"), "1|" + address + "|");
  EXPECT_FALSE(std::filesystem::exists(bin / "ran"));
  EXPECT_FALSE(std::filesystem::exists(bin / "ran2"));
  EXPECT_EQ(SystemOpener::Records().back().outcome, "opened");
}

TEST_F(SystemOpenerTest, AMissingLauncherIsReportedNotFatal) {
  test_support::TempFolder empty{"cw-opener-empty"};
  ScopedEnv path("PATH", empty.str());
  SystemOpener::SetRecordOnly(false);
  std::size_t since = Log::NextLineNumber();
  // The address itself is acceptable, so the outcome is "failed" and not "refused": PATH holds one
  // empty folder and no launcher is found.
  EXPECT_FALSE(SystemOpener::OpenAddress("https://copperwave.example/"));
  EXPECT_EQ(SystemOpener::Records().back().outcome, "failed");
  EXPECT_EQ(Log::Count("could not hand the address", since), 1u);
}

}  // namespace
}  // namespace cw
