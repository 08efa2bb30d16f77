/*
 * Holds every text the player can see, as string_view constants grouped by the commands that use
 * them. Handlers pass these texts to Reply::success or Reply::failure. Some texts are prefixes
 * that callers complete by appending an address or a secret, which is why they end in a space.
 * Because the constants are inline constexpr, each one is a single object across every file that
 * includes this header.
 */
#pragma once

#include <string_view>

// What the server tells the player in a reply's "msg". The kit shows these texts as they are.
namespace orvek::server::messages {

// These are the router's refusals, given before any command runs. On a route with silent refusals,
// refusalText swaps each one for an empty text.
inline constexpr std::string_view kUnknownCommand = "Yêu cầu không hợp lệ";
inline constexpr std::string_view kUnknownApp = "Ứng dụng không hợp lệ";
inline constexpr std::string_view kBadSignature = "Chữ ký không hợp lệ";
inline constexpr std::string_view kBodyTooLarge = "Dữ liệu gửi lên quá lớn";
inline constexpr std::string_view kTokenExpired =
    "Phiên đăng nhập đã hết hạn, vui lòng đăng nhập lại";

// Texts for logging in and registering. kUnreadablePassword is also what update_info answers when
// PasswordCodec cannot decode a password.
inline constexpr std::string_view kLoginSuccess = "Đăng nhập thành công";
inline constexpr std::string_view kRegisterSuccess = "Đăng ký thành công";
inline constexpr std::string_view kLogoutSuccess = "Đăng xuất thành công";
inline constexpr std::string_view kWrongLogin = "Tên đăng nhập hoặc mật khẩu không đúng";
inline constexpr std::string_view kUnreadablePassword = "Mật khẩu không hợp lệ";
inline constexpr std::string_view kEmptyUserName = "Tên đăng nhập không được để trống";
inline constexpr std::string_view kEmptyPassword = "Mật khẩu không được để trống";
inline constexpr std::string_view kUserNameTaken = "Tên đăng nhập đã tồn tại";
inline constexpr std::string_view kBadLoginType = "Hình thức đăng nhập không hợp lệ";
inline constexpr std::string_view kMissingSocialId = "Thiếu thông tin tài khoản liên kết";

// Answers of update_info, active_email and active_phone in ProfileCommands.
inline constexpr std::string_view kProfileUpdated = "Cập nhật thông tin thành công";
inline constexpr std::string_view kWrongCurrentPassword = "Mật khẩu hiện tại không đúng";
inline constexpr std::string_view kConfirmMismatch = "Mật khẩu xác nhận không khớp";
inline constexpr std::string_view kUserNameFixed = "Không thể thay đổi tên đăng nhập";
inline constexpr std::string_view kNoEmail = "Bạn chưa cập nhật email";
// Ends in a space because activeEmail appends the player's address to form the reply.
inline constexpr std::string_view kEmailVerificationSent = "Thư xác nhận đã được gửi tới ";
inline constexpr std::string_view kNoPhone = "Bạn chưa cập nhật số điện thoại";
inline constexpr std::string_view kPhoneCodeSent =
    "Mã xác nhận đã được gửi tới số điện thoại của bạn";
inline constexpr std::string_view kPhoneVerified = "Xác thực số điện thoại thành công";
inline constexpr std::string_view kWrongCode = "Mã xác nhận không đúng";

// Answers of forgot_password and input_otp. A contact must exist and be verified before a new
// password or an OTP goes out.
inline constexpr std::string_view kNoSuchContact = "Không tìm thấy tài khoản";
inline constexpr std::string_view kEmailNotVerified = "Email chưa được kích hoạt";
inline constexpr std::string_view kPhoneNotVerified = "Số điện thoại chưa được kích hoạt";
inline constexpr std::string_view kNewPasswordByEmail =
    "Mật khẩu mới đã được gửi tới email của bạn";
inline constexpr std::string_view kOtpSent = "Mã OTP đã được gửi tới số điện thoại của bạn";
inline constexpr std::string_view kWrongOtp = "Mã OTP không đúng";
inline constexpr std::string_view kNewPasswordBySms =
    "Mật khẩu mới đã được gửi tới số điện thoại của bạn";

// Answers of payment_4 and payment_coin. storeReceipt uses kReceiptCredited when at least one
// transaction paid out, and kReceiptAlreadyCredited when every listed transaction had been
// credited before.
inline constexpr std::string_view kReceiptInvalid = "Hóa đơn không hợp lệ";
inline constexpr std::string_view kReceiptCredited = "Nạp xu thành công";
inline constexpr std::string_view kReceiptAlreadyCredited = "Giao dịch đã được xử lý";
inline constexpr std::string_view kUnknownPayment = "Gói thanh toán không tồn tại";
inline constexpr std::string_view kMissingTarget = "Thiếu thông tin nhân vật hoặc máy chủ";
inline constexpr std::string_view kNotEnoughCoins = "Số xu không đủ";
inline constexpr std::string_view kCoinPaymentDone = "Thanh toán thành công";

inline constexpr std::string_view kFeedbackReceived = "Yêu cầu hỗ trợ đã được gửi";
inline constexpr std::string_view kFacebookTokenInvalid = "Token Facebook không hợp lệ";
// Pages of the stand-in Facebook dialog, which the web sign-in shows.
inline constexpr std::string_view kFacebookRedirectRefused = "Địa chỉ chuyển hướng không hợp lệ";
// This page goes out with HTTP 200, while the dialog's wrong-app and wrong-redirect pages go out
// with 400.
inline constexpr std::string_view kFacebookNobodyAtDialog =
    "Chưa có tài khoản Facebook nào đăng nhập";

// Bodies of what the outbox holds.
inline constexpr std::string_view kSmsCodeText = "Mã xác nhận của bạn là ";
// Like kSmsCodeText, each body here is a prefix that send in ProfileCommands completes by
// appending the code, password or address it carries.
inline constexpr std::string_view kOtpText = "Mã OTP khôi phục tài khoản của bạn là ";
inline constexpr std::string_view kNewPasswordText = "Mật khẩu mới của bạn là ";
// activeEmail appends the address itself to this text, so that outbox entry's secret is the email
// address.
inline constexpr std::string_view kEmailVerificationText = "Tài khoản của bạn đã xác nhận email ";

}  // namespace orvek::server::messages
