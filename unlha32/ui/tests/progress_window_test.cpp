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

#include <gtest/gtest.h>

#include "tests/support/xvfb_session.h"
#include "unlha32/api/unlha32.h"
#include "unlha32/test_support/noise.h"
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
// taken inside the library's call) and does `act` to it once.
struct Watcher {
    explicit Watcher(std::function<void(QWidget *)> act) : act_(std::move(act)) {
        timer_.setInterval(30);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (QWidget *w = VisibleProgressWindow(); w != nullptr && !seen) {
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
    QTimer timer_;
};

std::string ManyMembers() {
    std::vector<unlha32::test::TestMember> members;
    for (int i = 0; i < 40000; ++i) {
        members.push_back({.name = "d" + std::to_string(i / 1000) + "/f" + std::to_string(i) + ".txt",
                           .data = std::string(200, 'x')});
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
    dir.Write("many.lzh", ManyMembers());
    const std::pair<const char *, std::function<void(QWidget *)>> ways[] = {
        {"中止", [](QWidget *w) { QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("stop")), Qt::LeftButton); }},
        {"Escape", [](QWidget *w) { QTest::keyClick(w, Qt::Key_Escape); }},
    };
    for (const auto &[how, act] : ways) {
        SCOPED_TRACE(how);
        const std::string target = dir / (std::string("t-") + (how[0] == 'E' ? "esc" : "stop"));
        Watcher watcher(act);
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
    dir.Write("noise.bin", unlha32::test::Noise(120u << 20, 88172645463325252ull));
    ASSERT_EQ(Unlha("A " + dir / "old.lzh" + " " + dir / "small.txt"), 0);
    const auto before = unlha32::test::ReadFile(dir / "old.lzh");

    QWidget owner;
    owner.setGeometry(100, 100, 600, 400);
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    Watcher watcher([](QWidget *w) { QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("stop")), Qt::LeftButton); });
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
