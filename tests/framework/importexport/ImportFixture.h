#pragma once

// An import model over a real token list in a throw-away device, with alerts and change messages recorded.
#include "framework/importexport/ImportExportUIModel.h"
#include "tests/core/storage/TokenListFixture.h"

#include <QCoreApplication>
#include <QList>

class ImportFixture : public TokenListFixture
{
protected:
    ImportFixture()
    {
        ImportExportDevice parts;
        parts.tokens = &list;
        parts.cloudEnabled = [this] { return cloudOn; };
        parts.sendChange = [this](const ListChangeMessage& message) { batchMessages.append(message); };
        parts.showAlert = [this](AppErrors error) { alerts.append(code(error)); };
        model = std::make_unique<ImportExportUIModel>(std::move(parts));
    }
    // Alerts still queued would reach a fixture that is gone.
    ~ImportFixture() override { QCoreApplication::sendPostedEvents(); }

    // Alerts arrive queued; this lets them in.
    QList<int> shownAlerts()
    {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        return alerts;
    }

public:
    static QString uri(const QString& issuer, const QString& user, const QString& secret, const QString& extra = {})
    {
        return QStringLiteral("otpauth://totp/%1:%2?secret=%3&issuer=%1%4").arg(issuer, user, secret, extra);
    }

protected:
    // An import model over a device without a cloud account, importing into the Cloud Keychain: every save fails.
    struct FailingImporter
    {
        explicit FailingImporter(ImportFixture& fixture)
            : list(fixture.partsOn(noCloud.keychain())), model([&] {
                  ImportExportDevice parts;
                  parts.tokens = &list;
                  parts.cloudEnabled = [] { return true; };
                  parts.sendChange = [&fixture](const ListChangeMessage& message) {
                      fixture.batchMessages.append(message);
                  };
                  parts.showAlert = [](AppErrors) {};
                  return parts;
              }())
        {
        }

        TempDevice noCloud{false};
        TokenUIModel list;
        ImportExportUIModel model;
    };

    bool cloudOn = true;
    QList<int> alerts;
    QList<ListChangeMessage> batchMessages;
    std::unique_ptr<ImportExportUIModel> model;
};
