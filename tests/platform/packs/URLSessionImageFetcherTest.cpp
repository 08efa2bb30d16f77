#include <httplib.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include "PacksFixture.h"
#include "platform/foundation/URLResponse.h"
#include "platform/foundation/URLSession.h"
#include "platform/packs/ImageLoader.h"
#include "platform/packs/URLSessionImageFetcher.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Bitmap.h"
#include "platform/ui/ImageView.h"

namespace platform::ui::testing {
namespace {

// The first 24 bytes of a PNG: the signature and the header chunk, which hold the size.
std::string pngHeader(unsigned width, unsigned height) {
  std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
  for (const unsigned side : {width, height}) {
    for (int shift = 24; shift >= 0; shift -= 8) {
      bytes.push_back(static_cast<char>((side >> shift) & 0xFF));
    }
  }
  return bytes;
}

// A whole 2 x 2 PNG: a red row over a blue row.
std::string redOverBluePng() {
  static const unsigned char bytes[] = {
      0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
      0x52, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x08, 0x02, 0x00, 0x00, 0x00, 0xfd,
      0xd4, 0x9a, 0x73, 0x00, 0x00, 0x00, 0x11, 0x49, 0x44, 0x41, 0x54, 0x78, 0xda, 0x63, 0xf8,
      0xcf, 0xc0, 0x00, 0x44, 0x0c, 0x60, 0xf2, 0x3f, 0x00, 0x1b, 0xf2, 0x03, 0xfd, 0x8e, 0x08,
      0xd4, 0xaf, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
  return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

class URLSessionImageFetcherTest : public PacksTest {
 protected:
  void SetUp() override {
    PacksTest::SetUp();
    server.Get("/icon.png", [](const httplib::Request&, httplib::Response& response) {
      response.set_content(redOverBluePng(), "image/png");
    });
    server.Get("/header.png", [](const httplib::Request&, httplib::Response& response) {
      response.set_content(pngHeader(3, 2), "image/png");
    });
    // 24 bytes that claim 20000 x 20000 pixels: 1.6 GB once decoded.
    server.Get("/huge.png", [](const httplib::Request&, httplib::Response& response) {
      response.set_content(pngHeader(20000, 20000), "image/png");
    });
    server.Get("/page.html", [](const httplib::Request&, httplib::Response& response) {
      response.set_content("<html></html>", "text/html");
    });
    server.Get("/missing.png", [](const httplib::Request&, httplib::Response& response) {
      response.status = 404;
      response.set_content(redOverBluePng(), "image/png");
    });
    port = server.bind_to_any_port("127.0.0.1");
    if (port <= 0) {
      throw std::runtime_error("could not bind a loopback port");
    }
    thread = std::thread([this] { server.listen_after_bind(); });
  }

  void TearDown() override {
    URLSession::shared().resetForTesting();
    server.stop();
    thread.join();
    PacksTest::TearDown();
  }

  std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port) + path;
  }

  // The fetcher's answer, once it has come to the main queue.
  std::shared_ptr<Image> fetch(const std::string& address) {
    std::optional<std::shared_ptr<Image>> answer;
    fetcher.fetch(address, [&](std::shared_ptr<Image> image) { answer = std::move(image); });
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return answer.has_value(); }, 10.0));
    return answer.value_or(nullptr);
  }

  httplib::Server server;
  int port = -1;
  std::thread thread;
  URLSessionImageFetcher fetcher;
};

TEST_F(URLSessionImageFetcherTest, AnImageComesWithItsURLSizeAndPixels) {
  const auto image = fetch(url("/icon.png"));
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->url(), url("/icon.png"));
  EXPECT_EQ(image->size(), (Size{2, 2}));
  ASSERT_NE(image->bitmap(), nullptr);
  EXPECT_EQ(image->bitmap()->pixelAt(1, 0), (Pixel{255, 0, 0, 255}));
  EXPECT_EQ(image->bitmap()->pixelAt(1, 1), (Pixel{0, 0, 255, 255}));

  // A header alone still says its size; there is nothing to draw.
  const auto header = fetch(url("/header.png"));
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(header->size(), (Size{3, 2}));
  EXPECT_EQ(header->bitmap(), nullptr);
}

// What the store grid, the panel's game icon and the trade icons do: the loader sets the picture
// at an address into an image view, and the renderer draws its pixels.
TEST_F(URLSessionImageFetcherTest, AnImageFromAnAddressIsDrawnWithItsColours) {
  ImageLoader loader(std::make_shared<URLSessionImageFetcher>());
  auto view = std::make_shared<ImageView>(Rect(0, 0, 20, 20));
  loader.setImage(view, url("/icon.png"));
  ASSERT_TRUE(RunLoop::main().runUntil([&] { return view->image() != nullptr; }, 10.0));
  const Bitmap picture = platform::render::Renderer::render(*view);
  const struct {
    int x;
    int y;
    Pixel expected;
  } probes[] = {{10, 2, {255, 0, 0, 255}}, {2, 3, {255, 0, 0, 255}}, {17, 16, {0, 0, 255, 255}}};
  for (const auto& probe : probes) {
    EXPECT_EQ(picture.pixelAt(probe.x, probe.y), probe.expected)
        << "at (" << probe.x << ", " << probe.y << ")";
  }
}

TEST_F(URLSessionImageFetcherTest, ErrorsStatusesAndNonImagesGiveNothing) {
  struct Case {
    const char* what;
    std::string address;
  };
  const Case cases[] = {
      {"not an image", url("/page.html")},
      {"an error status, even with image bytes", url("/missing.png")},
      {"more pixels than a picture may have", url("/huge.png")},
      {"a refused connection", "http://127.0.0.1:1/icon.png"},
      {"not an http URL", "file:///etc/hostname"},
      {"no URL at all", "not a url"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(fetch(c.address), nullptr);
  }
}

// Where the session decodes a picture follows the pixels its header declares, not the size of
// its file: a few kilobytes of 4096 x 4096 pixels take 64 MB and long enough to expand that the
// transfer thread, and every other request with it, would wait.
TEST(URLSessionImageFetcherCostTest, TheCostOfAPictureIsItsDeclaredPixels) {
  const auto response = [](std::string body) {
    return URLResponse("http://127.0.0.1/p.png", 200, {}, std::move(body));
  };
  const std::string bigPicture = pngHeader(4096, 4096) + std::string(2000, '\0');
  EXPECT_EQ(URLSessionImageFetcher::decodeCost(response(bigPicture)),
            std::uint64_t{4096} * 4096 * 4);
  EXPECT_GT(URLSessionImageFetcher::decodeCost(response(bigPicture)),
            std::uint64_t{URLSession::kInlineDecodeBytes});
  // A small picture stays on the transfer thread; what is no PNG costs its size.
  EXPECT_EQ(URLSessionImageFetcher::decodeCost(response(redOverBluePng())),
            redOverBluePng().size());
  EXPECT_EQ(URLSessionImageFetcher::decodeCost(response("<html></html>")), 13u);
}

}  // namespace
}  // namespace platform::ui::testing
