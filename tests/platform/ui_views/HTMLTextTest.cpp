#include "platform/ui/HTMLText.h"

#include <gtest/gtest.h>

#include <string>

namespace platform::ui {
namespace {

TEST(HTMLTextTest, APageReadsAsItsTextWithLineBreaksAndEntitiesDecoded) {
  const struct {
    const char* html;
    const char* text;
  } cases[] = {
      {"<b>Xin</b> <i>chào</i>", "Xin chào"},
      {"dòng 1<br>dòng 2<br/>dòng 3<BR />dòng 4", "dòng 1\ndòng 2\ndòng 3\ndòng 4"},
      {"a<br><br>b", "a\n\nb"},
      {"<p>Đoạn một</p><p>Đoạn hai</p>", "Đoạn một\n\nĐoạn hai"},
      {"<div>một</div><div>hai</div>", "một\n\nhai"},
      {"  nhiều \n\t  khoảng   trắng  ", "nhiều khoảng trắng"},
      {"Ch&agrave;o &Aacute; &amp; &lt;b&gt; &quot;x&quot; &#39;y&#39;", "Chào Á & <b> \"x\" 'y'"},
      {"b&#7841;n &#x1EA1; &#X1ea1;", "bạn ạ ạ"},
      {"giữ &unknown; và & một mình", "giữ &unknown; và & một mình"},
      {"số &#0; &#xD800; &#99999999999;", "số \uFFFD \uFFFD &#99999999999;"},
      {"<script>alert('x')</script>hiện<style>p{color:red}</style>", "hiện"},
      {"<html><head><title>Tiêu đề</title></head><body>Nội dung</body></html>", "Nội dung"},
      {"<SCRIPT>var a = '</p>';</Script>sau", "sau"},
      {"trước<!-- <p>ẩn</p> -->sau", "trướcsau"},
      {"<a href=\"x\">liên kết</a>", "liên kết"},
      {"chưa đóng <b", "chưa đóng"},
      {"<script>không bao giờ đóng", ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(HTMLText::plainText(c.html), c.text) << c.html;
  }
}

TEST(HTMLTextTest, AHugeDeeplyNestedPageIsReadInOnePass) {
  std::string html;
  for (int i = 0; i < 100000; ++i) {
    html += "<div><script>";
  }
  html += "x";
  EXPECT_EQ(HTMLText::plainText(html), "");
  std::string page;
  for (int i = 0; i < 100000; ++i) {
    page += "<p>&amp;</p>";
  }
  EXPECT_EQ(HTMLText::plainText(page).size(), 100000u * 3 - 2);
}

}  // namespace
}  // namespace platform::ui
