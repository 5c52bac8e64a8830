// The library's progress window in a Qt program under a real X server: it
// comes for long work only, over its owner or centred on the screen, and
// 中止 or Escape stops the work the safe way.
#include <dlfcn.h>

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <functional>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "unlha32/test_support/xvfb_session.h"
#include "unlha32/api/unlha32.h"
#include "unlha32/test_support/noise.h"
#include "unlha32/test_support/read_gate.h"
#include "unlha32/test_support/test_archive.h"

namespace {

using unlha32::test::TempDir;

QString gSkipReason;  // set by main() when no X server could be started

UNLHA32_UNLHA_FUNCTION Library() {
    static void *library = dlopen(TAVNIX_BIN_DIR "/libunlha32.so", RTLD_NOW | RTLD_LOCAL);
    return library ? reinterpret_cast<UNLHA32_UNLHA_FUNCTION>(dlsym(library, "Unlha")) : nullptr;
}

int Unlha(const std::string &command, std::uintptr_t owner = 0, std::string *output = nullptr) {
    std::string line = command;
    std::string buffer(1 << 20, '\0');
    const int result = Library()(owner, line.data(), buffer.data(), static_cast<uint32_t>(buffer.size()));
    if (output != nullptr) *output = buffer.c_str();
    return result;
}

QWidget *VisibleProgressWindow() {
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("unlha32Progress") && w->isVisible()) return w;
    }
    return nullptr;
}

// Watches for the progress window while the library works (its events are
// taken inside the library's call) and does `act` to it once; `then` runs at
// the next look after that, when the library has taken the act in.
struct Watcher {
    explicit Watcher(std::function<void(QWidget *)> act, std::function<void()> then = [] {})
        : act_(std::move(act)), then_(std::move(then)) {
        timer_.setInterval(30);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (seen && then_) {
                std::exchange(then_, nullptr)();
            } else if (QWidget *w = VisibleProgressWindow(); w != nullptr && !seen) {
                seen = true;
                title = w->windowTitle();
                geometry = w->frameGeometry();
                parent = w->parentWidget();
                act_(w);
            }
        });
        timer_.start();
    }
    bool seen = false;
    QString title;
    QRect geometry;
    QWidget *parent = nullptr;

private:
    std::function<void(QWidget *)> act_;
    std::function<void()> then_;
    QTimer timer_;
};

// Sixty members of 200 bytes, each starting with "member N:" (stored as
// they are, so that the archive holds that text where the member's data is).
std::string SomeMembers() {
    std::vector<unlha32::test::TestMember> members;
    for (int i = 0; i < 60; ++i) {
        std::string data = "member " + std::to_string(i) + ":";
        data.resize(200, 'x');
        members.push_back({.name = "d" + std::to_string(i / 10) + "/f" + std::to_string(i) + ".txt", .data = data});
    }
    return unlha32::test::BuildArchive(members);
}

void ExpectNothingPartial(const std::string &target) {
    for (const std::string &entry : unlha32::test::TreeOf(target)) {
        ASSERT_EQ(entry.find(".unlha-"), std::string::npos) << "left behind: " << entry;
        if (entry.back() != '/') {
            EXPECT_EQ(unlha32::test::ReadFile(target + "/" + entry)->size(), 200u) << entry;
        }
    }
}

class ProgressWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!gSkipReason.isEmpty()) GTEST_SKIP() << gSkipReason.toStdString();
        ASSERT_NE(Library(), nullptr) << dlerror();
    }
};

TEST_F(ProgressWindowTest, StopOrEscapeEndsALongExtractionTheSafeWay) {
    TempDir dir;
    const std::string archive = SomeMembers();
    dir.Write("many.lzh", archive);
    // The extraction is held in work at the data of member 30, until the
    // window was seen and the stop taken in.
    const std::uint64_t held = unlha32::test::OffsetOf(archive, "member 30:");
    const std::pair<const char *, std::function<void(QWidget *)>> ways[] = {
        {"中止", [](QWidget *w) { QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("stop")), Qt::LeftButton); }},
        {"Escape", [](QWidget *w) { QTest::keyClick(w, Qt::Key_Escape); }},
    };
    for (const auto &[how, act] : ways) {
        SCOPED_TRACE(how);
        const std::string target = dir / (std::string("t-") + (how[0] == 'E' ? "esc" : "stop"));
        unlha32::test::ReadGate gate;
        gate.ArmHere(dir / "many.lzh", held, held + 1);
        Watcher watcher(act, [&gate] { gate.Release(); });
        std::string output;
        EXPECT_EQ(Unlha("E " + dir / "many.lzh" + " " + target + "/", 0, &output), UNLHA32_CANCELLED) << output;
        EXPECT_TRUE(watcher.seen);
        EXPECT_EQ(watcher.title, QStringLiteral("展開中 - ") + QString::fromStdString(dir / "many.lzh"));
        // No owner: centred on the screen.
        const QPoint centre = QGuiApplication::primaryScreen()->availableGeometry().center();
        EXPECT_LE((watcher.geometry.center() - centre).manhattanLength(), 40) << watcher.geometry.x() << "," << watcher.geometry.y();
        EXPECT_NE(output.find("中止しました。"), std::string::npos) << output;
        EXPECT_EQ(VisibleProgressWindow(), nullptr) << "gone at the end";
        ExpectNothingPartial(target);
    }
}

TEST_F(ProgressWindowTest, StopLeavesAnArchiveBeingAddedToAsItWas) {
    TempDir dir;
    dir.Write("small.txt", "kept");
    dir.Write("noise.bin", unlha32::test::Noise(1u << 20, 88172645463325252ull));
    ASSERT_EQ(Unlha("A " + dir / "old.lzh" + " " + dir / "small.txt"), 0);
    const auto before = unlha32::test::ReadFile(dir / "old.lzh");

    QWidget owner;
    owner.setGeometry(100, 100, 600, 400);
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    // Held at the first read of noise.bin until the stop was taken in.
    unlha32::test::ReadGate gate;
    gate.ArmHere(dir / "noise.bin", 0, 1);
    Watcher watcher([](QWidget *w) { QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("stop")), Qt::LeftButton); },
                    [&gate] { gate.Release(); });
    std::string output;
    EXPECT_EQ(Unlha("A " + dir / "old.lzh" + " " + dir / "noise.bin", owner.winId(), &output), UNLHA32_CANCELLED) << output;
    EXPECT_TRUE(watcher.seen);
    EXPECT_TRUE(watcher.title.startsWith(QStringLiteral("圧縮中 - "))) << watcher.title.toStdString();
    EXPECT_EQ(watcher.parent, &owner) << "owned by the caller's window";
    EXPECT_LE((watcher.geometry.center() - owner.frameGeometry().center()).manhattanLength(), 40);
    EXPECT_EQ(unlha32::test::ReadFile(dir / "old.lzh"), before);
}

TEST_F(ProgressWindowTest, ShortWorkShowsNoWindow) {
    TempDir dir;
    dir.Write("a.lzh", unlha32::test::BuildArchive({{.name = "a.txt", .data = "quick"}}));
    Watcher watcher([](QWidget *) {});
    EXPECT_EQ(Unlha("E " + dir / "a.lzh" + " " + dir / "t/"), 0);
    EXPECT_FALSE(watcher.seen);
}

}  // namespace

int main(int argc, char **argv) {
    tavnix::test::XvfbSession x;
    if (x.Ready()) {
        qputenv("DISPLAY", x.Display().toLocal8Bit());
        qputenv("QT_QPA_PLATFORM", "xcb");
    } else {
        gSkipReason = x.Reason();
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
