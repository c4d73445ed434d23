#include "app/tokens/TokenViewServices.h"

#include "core/token/EmptyTokenModel.h"

#include <QTimer>

void TokenViewServices::finishForm() const
{
    EmptyTokenModel* emptied = form;
    const std::function<void()> showTokens = showTokensPage;
    QTimer::singleShot(0, emptied, [emptied, showTokens] {
        emptied->reset();
        if (showTokens)
            showTokens();
    });
}
