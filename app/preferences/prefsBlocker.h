#pragma once

// The veto over page switching: a page button switches only when no function is installed or it says yes.
#include <QObject>
#include <functional>

class prefsBlocker : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(prefsBlocker)

public:
    using BlockingFunction = std::function<bool()>;

    explicit prefsBlocker(QObject* parent = nullptr) : QObject(parent) {}
    // The application's one veto; tests make their own.
    static prefsBlocker& shared()
    {
        static prefsBlocker blocker;
        return blocker;
    }

    [[nodiscard]] const BlockingFunction& blockingFunction() const { return m_blockingFunction; }
    void setBlockingFunction(BlockingFunction function) { m_blockingFunction = std::move(function); }
    // Asks the installed function, if any.
    [[nodiscard]] bool allowsSwitch() const { return !m_blockingFunction || m_blockingFunction(); }

private:
    BlockingFunction m_blockingFunction;
};
