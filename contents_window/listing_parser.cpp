#include "contents_window/listing_parser.h"

namespace tavnix {

namespace {

// Walks the text with an offset instead of cutting the string at every line,
// so that a long list costs linear time; the offset stands for the front of
// what is left.
class LineTaker {
public:
    explicit LineTaker(const QString &text) : text_(text) { FindLf(); }

    // 1-based position of the first LF in what is left, 0 when there is none.
    qsizetype lfPosition() const { return lf_; }
    const QString &line() const { return line_; }
    QString &line() { return line_; }
    qsizetype offset() const { return offset_; }

    // The line up to and including its LF becomes the current line; the text
    // then restarts two characters further on, so the character after the LF
    // is dropped. With no LF left, the line is empty and one character goes.
    void Take() {
        line_ = text_.mid(offset_, lf_);
        offset_ = std::min(offset_ + lf_ + 1, text_.size());
        FindLf();
    }

private:
    void FindLf() {
        const qsizetype at = text_.indexOf(QLatin1Char('\n'), offset_);
        lf_ = at < 0 ? 0 : at - offset_ + 1;
    }

    const QString &text_;
    qsizetype offset_ = 0;
    qsizetype lf_ = 0;
    QString line_;
};

bool BeginsWithHyphen(const QString &s) {
    return !s.isEmpty() && s.front() == QLatin1Char('-');
}

}  // namespace

std::optional<QStringList> ParseListing(QString &listingText) {
    LineTaker taker(listingText);
    if (taker.lfPosition() == 0) return std::nullopt;

    // The header, up to and including the first line that begins with "-".
    while (taker.lfPosition() != 0 && !BeginsWithHyphen(taker.line())) taker.Take();
    taker.Take();

    QStringList names;
    while (taker.lfPosition() != 0 && !BeginsWithHyphen(taker.line())) {
        const QString &line = taker.line();
        qsizetype start = 0;
        while (start < line.size() && line[start] == QLatin1Char(' ')) ++start;
        qsizetype end = start;
        while (end < line.size() && line[end] != QLatin1Char(' ')) ++end;
        const QString name = line.mid(start, end - start);
        if (!BeginsWithHyphen(name)) names.append(name);
        taker.Take();
    }

    listingText = listingText.mid(taker.offset());
    return names;
}

}  // namespace tavnix
