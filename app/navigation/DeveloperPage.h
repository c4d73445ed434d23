#pragma once

// The developer page (Debug builds): the cloud account's key-value entries, one written by hand, all cleared
// but the platforms' version entries.
#include "app/navigation/DeveloperPageModel.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QVBoxLayout;

class DeveloperPage : public QWidget
{
    Q_OBJECT

public:
    DeveloperPage(iCloudKVStore& store, QWidget* parent = nullptr);

private:
    void refresh();
    void addToCloud();
    void removeAllFromCloud();

    DeveloperPageModel m_model;
    QVBoxLayout* m_rows;
    QLineEdit* m_key;
    QLineEdit* m_value;
    QLabel* m_status;
};
