// A private X server (Xvfb) for tests that run the real program as a user
// would, and xdotool to press its keys.
#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QThread>

namespace tavnix::test {

class XvfbSession {
public:
    XvfbSession() {
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) {
            reason_ = QStringLiteral("Xvfb or xdotool is not installed (./run setup installs them)");
            return;
        }
        // Xvfb picks a free display itself and writes its number to -displayfd.
        server_.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                              QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-noreset"), QStringLiteral("-nolisten"),
                                              QStringLiteral("tcp")});
        QByteArray number;
        while (!number.contains('\n') && server_.waitForReadyRead(10000)) number += server_.readAllStandardOutput();
        if (number.trimmed().isEmpty()) {
            Stop();
        } else {
            display_ = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
            return;
        }
        reason_ = QStringLiteral("no X display could be started");
    }
    ~XvfbSession() {
        if (manager_.state() != QProcess::NotRunning) {
            manager_.terminate();
            if (!manager_.waitForFinished(5000)) manager_.kill();
        }
        Stop();
    }

    // Starts openbox on this display and returns once it manages the screen,
    // as on a desktop; false when it is not installed or never took over.
    bool StartWindowManager() {
        if (QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty()) return false;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), display_);
        manager_.setProcessEnvironment(environment);
        manager_.setStandardOutputFile(QProcess::nullDevice());
        manager_.setStandardErrorFile(QProcess::nullDevice());
        manager_.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        if (!manager_.waitForStarted()) return false;
        for (int attempt = 0; attempt < 200; ++attempt) {
            QProcess xprop;
            xprop.setProcessEnvironment(environment);
            xprop.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
            xprop.waitForFinished(5000);
            if (xprop.readAllStandardOutput().contains("window id")) return true;
            if (manager_.waitForFinished(50)) return false;  // openbox gave up
        }
        return false;
    }

    bool Ready() const { return !display_.isEmpty(); }
    QString Reason() const { return reason_; }
    QString Display() const { return display_; }

    // Runs xdotool on this display; returns its standard output.
    QString Xdotool(const QStringList &arguments, int timeoutMs = 20000) const {
        QProcess tool;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), display_);
        tool.setProcessEnvironment(environment);
        tool.start(QStringLiteral("timeout"), QStringList{QString::number(timeoutMs / 1000), QStringLiteral("xdotool")} + arguments);
        tool.waitForFinished(timeoutMs + 5000);
        return QString::fromLocal8Bit(tool.readAllStandardOutput()).trimmed();
    }

    // The first visible window of process `pid`, waiting for it to appear.
    QString WaitForWindow(qint64 pid) const {
        const QString found = Xdotool({QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--onlyvisible"),
                                       QStringLiteral("--pid"), QString::number(pid)});
        return found.section(QLatin1Char('\n'), 0, 0);
    }

    // Gives `window` the keyboard focus, waits until the server says it has
    // it, and presses `key` there.
    void PressKey(const QString &window, const QString &key) const {
        Xdotool({QStringLiteral("windowfocus"), window});
        for (int attempt = 0; attempt < 100; ++attempt) {
            if (Xdotool({QStringLiteral("getwindowfocus")}) == window) break;
            Xdotool({QStringLiteral("windowfocus"), window});
        }
        Xdotool({QStringLiteral("key"), QStringLiteral("--clearmodifiers"), key});
    }

    QString WindowName(const QString &window) const { return Xdotool({QStringLiteral("getwindowname"), window}); }

private:
    // A polite end, so that the server removes its lock file.
    void Stop() {
        if (server_.state() == QProcess::NotRunning) return;
        server_.terminate();
        if (!server_.waitForFinished(5000)) {
            server_.kill();
            server_.waitForFinished();
        }
    }

    QProcess server_;
    QProcess manager_;
    QString display_;
    QString reason_;
};

}  // namespace tavnix::test
