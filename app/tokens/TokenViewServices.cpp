#include "app/tokens/TokenViewServices.h"

#include "core/storage/TokenUIModel.h"
#include "core/token/EmptyTokenModel.h"

#include <QTimer>

void TokenViewServices::finishForm() const
{
    EmptyTokenModel* emptied = form;
    const std::function<void()> showTokens = showTokensPage;
    // Bound to the program's list rather than the process-wide form, so a program that ended before the next turn
    // sends no later one to its tokens page.
    QObject* lifetime = tokenUI ? static_cast<QObject*>(tokenUI) : emptied;
    QTimer::singleShot(0, lifetime, [emptied, showTokens] {
        emptied->reset();
        if (showTokens)
            showTokens();
    });
}
