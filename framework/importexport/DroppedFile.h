#pragma once

// Opens a dropped file on the reader thread without ever blocking it: anything but a regular file (a FIFO, a
// device, a socket, a folder) is refused before a byte is read, and so is a text larger than any file of tokens.
#include <QFile>
#include <QString>
#include <memory>
#include <optional>

struct DroppedText
{
    std::optional<QString> text;
    QString refusal; // what the user is told when there is no text
};

class DroppedFile
{
public:
    // 10,000 tokens take about 3 MB as JSON; a larger text is no token file and would only fill memory.
    static constexpr qint64 maxTextBytes = 10'000'000;

    // The file open for reading, or the reason it was refused. `maxBytes`: none for no bound.
    struct Opened
    {
        std::unique_ptr<QFile> file;
        QString refusal;
    };
    [[nodiscard]] static Opened open(const QString& path, std::optional<qint64> maxBytes);

    // The whole file as strict UTF-8, at most maxTextBytes.
    [[nodiscard]] static DroppedText readText(const QString& path);
};
