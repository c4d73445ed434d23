#pragma once

// The texts of the keychain migration page, by keychain and count; only one token reads singular.
#include "app/migration/keychains.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

class MigrationPageTexts
{
    Q_DECLARE_TR_FUNCTIONS(MigrationPageTexts)

public:
    // "Cloud" or "Local".
    [[nodiscard]] static QString keychainWord(keychains chain);

    [[nodiscard]] static QString tabLabel(keychains chain, int count);
    [[nodiscard]] static QString headerSymbol(keychains chain);
    [[nodiscard]] static QString headerTitle(keychains chain);

    // The move button of the tab showing `from`, and its confirmation.
    [[nodiscard]] static QString moveButton(keychains from, int count);
    [[nodiscard]] static QString moveTitle(keychains from, int count);
    [[nodiscard]] static QString moveText(keychains from, int count);
    [[nodiscard]] static QString moveExplanation(keychains from);
    [[nodiscard]] static QString moveConfirm();

    // What a move left where it was, one sentence a reason, each agreeing with the number of tokens it names.
    [[nodiscard]] static QString notMovedTitle(qsizetype count);
    [[nodiscard]] static QString changedElsewhere(const QStringList& names);
    [[nodiscard]] static QString keptByKeychain(const QStringList& names);
    [[nodiscard]] static QString noLongerThere(int count);
    [[nodiscard]] static QString changedAdvice(qsizetype count);
    [[nodiscard]] static QString keptAdvice();

    // The duplicates block of the tab showing `chain`.
    [[nodiscard]] static QString duplicatesHeading(keychains chain);
    [[nodiscard]] static QString duplicateTooltip(keychains chain);
    [[nodiscard]] static QString tokenLabel(const QString& issuer, const QString& username);

    // Deleting a duplicate from `chain`.
    [[nodiscard]] static QString deleteTitle(keychains chain);
    [[nodiscard]] static QString deleteMessage(keychains chain, const QString& issuer, const QString& username);
    [[nodiscard]] static QString deleteButton();
    [[nodiscard]] static QString cancelButton();
    [[nodiscard]] static QString dontAskAgain();

    // The help popover of the selection bar of the tab showing `from`.
    [[nodiscard]] static QString helpTitle(keychains from);
    [[nodiscard]] static QString helpSummary(keychains from);
    [[nodiscard]] static QStringList helpParagraphs(keychains from);
    // Which of helpParagraphs() is set in semibold.
    [[nodiscard]] static int helpEmphasised(keychains from);
};
