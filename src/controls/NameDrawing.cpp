#include "NameDrawing.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRect>
#include <QStyleOptionViewItem>
#include <algorithm>

namespace {

constexpr char16_t kFirstByte = 0xF000;
constexpr char16_t kLastByte = 0xF0FF;
// Between a box and its neighbours, and between the box and its digits.
constexpr int kGap = 1;
constexpr int kPadding = 1;
constexpr int kBorder = 1;
// The digits are drawn at this share of the name's font size.
constexpr double kDigitScale = 0.75;
constexpr int kDimAlpha = 150;
constexpr QChar kEllipsis = QChar(0x2026);

bool IsByte(QChar c) {
    return c.unicode() >= kFirstByte && c.unicode() <= kLastByte;
}

QString Hex(QChar byte) {
    return QString::number(byte.unicode() - kFirstByte, 16).toUpper().rightJustified(2, '0');
}

QFont DigitFont(const QFont& font) {
    QFont digits(font);
    if (font.pixelSize() > 0) {
        digits.setPixelSize(std::max(1, static_cast<int>(font.pixelSize() * kDigitScale)));
    } else {
        digits.setPointSizeF(font.pointSizeF() * kDigitScale);
    }
    return digits;
}

int BoxWidth(const QFontMetrics& digits, QChar byte) {
    return digits.horizontalAdvance(Hex(byte)) + 2 * (kPadding + kBorder);
}

int EscapeAdvance(const QFontMetrics& digits, QChar byte) {
    return BoxWidth(digits, byte) + 2 * kGap;
}

// Calls run(from, length) for each stretch of ordinary characters and byte(index) for each
// byte in turn.
template <typename Run, typename Byte>
void ForEachPart(const QString& text, Run run, Byte byte) {
    qsizetype from = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!IsByte(text[i])) continue;
        if (i > from) run(from, i - from);
        byte(i);
        from = i + 1;
    }
    if (text.size() > from) run(from, text.size() - from);
}

}  // namespace

void DrawName(QPainter& painter, const QRect& area, const QString& text) {
    constexpr int kFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine;
    // Most names hold no such byte: a grid repaints many cells while a scan runs.
    if (std::none_of(text.begin(), text.end(), IsByte)) {
        painter.drawText(area, kFlags, text);
        return;
    }
    painter.save();
    painter.setClipRect(area, Qt::IntersectClip);
    const QFont font = painter.font();
    const QFontMetrics metrics(font);
    const QFont digitFont = DigitFont(font);
    const QFontMetrics digits(digitFont);
    const QColor ink = painter.pen().color();
    QColor dim = ink;
    dim.setAlpha(kDimAlpha);
    // The box spans the name's capital height, so that it reads as one character of the line.
    const int boxTop = area.top() + metrics.ascent() - metrics.capHeight() - kPadding - kBorder;
    const int boxHeight = metrics.capHeight() + 2 * (kPadding + kBorder);
    int x = area.left();
    ForEachPart(
        text,
        [&](qsizetype from, qsizetype n) {
            const QString run = text.mid(from, n);
            painter.drawText(QRect(x, area.top(), area.right() - x + 1, area.height()), kFlags,
                             run);
            x += metrics.horizontalAdvance(run);
        },
        [&](qsizetype at) {
            const QRect box(x + kGap, boxTop, BoxWidth(digits, text[at]), boxHeight);
            painter.setPen(dim);
            painter.drawRect(box.adjusted(0, 0, -1, -1));
            painter.setFont(digitFont);
            painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, Hex(text[at]));
            painter.setFont(font);
            painter.setPen(ink);
            x += EscapeAdvance(digits, text[at]);
        });
    painter.restore();
}

void DrawNameCentred(QPainter& painter, const QRect& area, const QString& text) {
    const int lineHeight = painter.fontMetrics().height();
    DrawName(
        painter,
        QRect(area.left(), area.top() + (area.height() - lineHeight) / 2, area.width(), lineHeight),
        text);
}

int NameWidth(const QString& text, const QFont& font) {
    const QFontMetrics metrics(font);
    const QFontMetrics digits(DigitFont(font));
    int width = 0;
    ForEachPart(
        text,
        [&](qsizetype from, qsizetype n) { width += metrics.horizontalAdvance(text.mid(from, n)); },
        [&](qsizetype at) { width += EscapeAdvance(digits, text[at]); });
    return width;
}

void DrawItemName(QPainter& painter, const QStyleOptionViewItem& item, const QRect& area,
                  const QString& text) {
    const QPalette::ColorGroup group =
        item.state.testFlag(QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
    const QPalette::ColorRole role =
        item.state.testFlag(QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text;
    painter.save();
    painter.setFont(item.font);
    painter.setPen(item.palette.color(group, role));
    DrawName(painter, area, text);
    painter.restore();
}

QString ElideName(const QString& text, const QFont& font, int width) {
    if (NameWidth(text, font) <= width) return text;
    // The most characters kept, half from each end, whose shortened text still fits.
    const auto shortened = [&](qsizetype kept) {
        qsizetype head = (kept + 1) / 2;
        qsizetype tail = kept - head;
        if (head > 0 && text[head - 1].isHighSurrogate()) --head;
        if (tail > 0 && text[text.size() - tail].isLowSurrogate()) --tail;
        return text.left(head) + kEllipsis + text.right(tail);
    };
    qsizetype fits = 0;
    qsizetype tooMany = text.size();
    while (tooMany - fits > 1) {
        const qsizetype kept = (fits + tooMany) / 2;
        (NameWidth(shortened(kept), font) <= width ? fits : tooMany) = kept;
    }
    return shortened(fits);
}

QString NameToolTip(const QStringList& lines) {
    QString html = "<p style=\"white-space:pre\">";
    for (const QString& line : lines) {
        if (&line != &lines.front()) html += "<br>";
        ForEachPart(
            line, [&](qsizetype from, qsizetype n) { html += line.mid(from, n).toHtmlEscaped(); },
            [&](qsizetype at) {
                html += "<span style=\"color:gray\">[" + Hex(line[at]) + "]</span>";
            });
    }
    return html + "</p>";
}
