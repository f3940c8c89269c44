#include "test_layer_support.h"

#include "model/image_layer_clipart.h"

namespace {

using PageRescale = LayerTest;

// A new page size re-places every layer, locked or not, in one undo step with the format change.
TEST_F(PageRescale, LayersFollowTheFormatAndUndoWithIt) {
  auto* Free = add<TGR32_ClipartLayer>();
  Free->SetLocation({100, 60, 300, 240});
  auto* Locked = add<TGR32_ClipartLayer>();
  Locked->SetLocation({400, 300, 600, 450});
  Locked->SetLock(true);
  const int Steps = History().Count();

  Page->PageFormat().SetWidth(1600);  // 800 x 600 becomes 1600 x 600
  EXPECT_EQ(Free->Location(), (TFloatRect{200, 60, 600, 240}));
  EXPECT_EQ(Locked->Location(), (TFloatRect{800, 300, 1200, 450}));
  EXPECT_EQ(History().Count(), Steps + 1);  // the moves are no steps of their own

  History().Undo();
  EXPECT_EQ(Free->Location(), (TFloatRect{100, 60, 300, 240}));
  EXPECT_EQ(Locked->Location(), (TFloatRect{400, 300, 600, 450}));
  EXPECT_TRUE(Locked->Lock());
}

}  // namespace
