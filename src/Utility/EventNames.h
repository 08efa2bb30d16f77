#pragma once

// The names every component of the kit posts and observes on the event bus. A request asks the
// account-server client or the launcher for something, a response says how a request ended, an
// event covers the rest (busy indicator, toasts, screens opening and closing, the game callbacks
// and the host application's lifecycle). Components only ever use these constants, so that a
// poster and its observers cannot drift apart.

namespace orvek {

// Requests ("req_" + suffix).
inline constexpr const char* Request_Login = "req_Login";
inline constexpr const char* Request_QuickLogin = "req_QuickLogin";
inline constexpr const char* Request_Register = "req_Register";
inline constexpr const char* Request_FakeRegister = "req_FakeRegister";
inline constexpr const char* Request_SocialLogin = "req_SocialLogin";
inline constexpr const char* Request_UserInfo = "req_UserInfo";
inline constexpr const char* Request_Logout = "req_Logout";
inline constexpr const char* Request_ForgotPassword = "req_ForgotPassword";
inline constexpr const char* Request_UpdateInfo = "req_UpdateInfo";
inline constexpr const char* Request_ActiveEmail = "req_ActiveEmail";
inline constexpr const char* Request_Captcha = "req_Captcha";
inline constexpr const char* Request_PaymentConfig = "req_PaymentConfig";
inline constexpr const char* Request_PaymentIAP = "req_PaymentIAP";
inline constexpr const char* Request_PaymentLog = "req_PaymentLog";
inline constexpr const char* Request_SDKConfig = "req_SDKConfig";
inline constexpr const char* Request_FacebookLogin = "req_FacebookLogin";
inline constexpr const char* Request_GooglePlusLogin = "req_GooglePlusLogin";
inline constexpr const char* Request_BuyIAP = "req_BuyIAP";
inline constexpr const char* Request_FinishTransactionIAP = "req_FinishTransactionIAP";

// Responses ("res_" + suffix + "_success" / "_fail").
inline constexpr const char* Response_Login_Success = "res_Login_success";
inline constexpr const char* Response_Login_Fail = "res_Login_fail";
inline constexpr const char* Response_Logout_Success = "res_Logout_success";
inline constexpr const char* Response_Logout_Fail = "res_Logout_fail";
inline constexpr const char* Response_UpdateInfo_Success = "res_UpdateInfo_success";
inline constexpr const char* Response_UpdateInfo_Fail = "res_UpdateInfo_fail";
inline constexpr const char* Response_PaymentConfig_Success = "res_PaymentConfig_success";

// Events ("evt_" + suffix).
inline constexpr const char* Event_ShowLoadingView = "evt_ShowLoadingView";
inline constexpr const char* Event_HideLoadingView = "evt_HideLoadingView";
inline constexpr const char* Event_ShowToast = "evt_ShowToast";
inline constexpr const char* Event_ShowAlertView = "evt_ShowAlertView";
inline constexpr const char* Event_TokenExpired = "evt_TokenExpired";
inline constexpr const char* Event_HideTradeButton = "evt_HideTradeButton";
inline constexpr const char* Event_ATButtonExpand = "evt_ATButtonExpand";
inline constexpr const char* Event_ATCloseVC = "evt_ATCloseVC";
inline constexpr const char* Event_handleShowSDK = "evt_handleShowSDK";
inline constexpr const char* Event_handleHideSDK = "evt_handleHideSDK";
inline constexpr const char* Event_CallbackToGameLogin = "evt_CallbackToGameLogin";
inline constexpr const char* Event_CallbackToGameLogout = "evt_CallbackToGameLogout";
inline constexpr const char* Event_CallbackToGamePayment = "evt_CallbackToGamePayment";

// Host-application events: only the host posts these; the kit never does.
inline constexpr const char* Event_AppDidFinishLaunching = "evt_AppDidFinishLaunching";
inline constexpr const char* Event_AppDidBecomeActive = "evt_AppDidBecomeActive";
inline constexpr const char* Event_AppOpenUrl = "evt_AppOpenUrl";
inline constexpr const char* Event_AppOpenUrlEx = "evt_AppOpenUrlEx";

}  // namespace orvek
