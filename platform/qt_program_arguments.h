// What Qt is told of the command line: the program's name, nothing more.
//
// QApplication acts on options wherever they stand in the argv it is given
// (-platformpluginpath DIR loads a shared object from DIR, -platform vnc
// serves the windows to the network, -stylesheet=FILE reads a file), and our
// arguments are file names, which anyone who can name a file can make look
// like those options. So the program reads its own arguments from main's
// argv, and Qt gets an argv of one word.
#pragma once

namespace tavnix {

class QtProgramArguments {
public:
    explicit QtProgramArguments(char *programName) : argv_{programName, nullptr} {}
    QtProgramArguments(const QtProgramArguments &) = delete;
    QtProgramArguments &operator=(const QtProgramArguments &) = delete;

    // QApplication keeps both references: this object must outlive it.
    int &Count() { return argc_; }
    char **Values() { return argv_; }

private:
    int argc_ = 1;
    char *argv_[2];
};

}  // namespace tavnix
