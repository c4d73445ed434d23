/*
 * Builds the cloud-off alert from the texts of the cloud-disabled error: title, message and
 * explanation, each empty when the error gives none. It has three buttons, and the host shows it
 * as a modal alert.
 */
#include "app/navigation/CloudOffAlert.h"

#include "app/navigation/NavigationHost.h"
#include "app/navigation/SidebarMenu.h"
#include "core/common/AppErrors.h"

#include <QCoreApplication>

void CloudOffAlert::show(NavigationHost& host, SidebarMenu& menu)
{
    ModalAlertRequest request;
    request.title = errorDescription(AppErrors::iCloudDisabled).value_or(QString());
    request.message = failureReason(AppErrors::iCloudDisabled).value_or(QString());
    request.explanation = recoverySuggestion(AppErrors::iCloudDisabled).value_or(QString());
    // The button actions keep raw pointers, so the host and the menu must outlive the alert.
    NavigationHost* shown = &host;
    SidebarMenu* pages = &menu;
    request.buttons = {
        {QCoreApplication::translate("CloudOffAlert", "Open Preferences"), [shown] { shown->openCloudPreferences(); }},
        {QCoreApplication::translate("CloudOffAlert", "Show FAQ"),
         [shown, pages] {
             shown->showMainWindow();
             pages->navigate(sidebarMenuItems::enableiCloud);
         }},
        {QCoreApplication::translate("CloudOffAlert", "Cancel"), {}}};
    host.showModalAlert(request);
}
