#pragma once

// Which start-up sheet the main window shows, if any. Every return to none lets the sidebar decide again, so the
// conversion sheet follows the first-run sheet when both are due.
#include <QObject>
#include <optional>

enum class sheetSelection { migration, firstrun };

class SheetSelector : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SheetSelector)

public:
    explicit SheetSelector(QObject* parent = nullptr);

    static SheetSelector& shared();

    [[nodiscard]] std::optional<sheetSelection> activeSheet() const { return m_activeSheet; }
    void setActiveSheet(std::optional<sheetSelection> sheet);

    // The presentation binding: true while a sheet is chosen; writing false (a dismissal) clears the choice,
    // writing true changes nothing.
    [[nodiscard]] bool isShown() const { return m_activeSheet.has_value(); }
    void setShown(bool shown);

    // The sheet that is due: the first-run choice before the conversion of old items.
    [[nodiscard]] static std::optional<sheetSelection> dueSheet(bool isFirstRun, bool needsMigration);

Q_SIGNALS:
    void activeSheetChanged();

private:
    std::optional<sheetSelection> m_activeSheet;
};
