/*
 * Checks how shapes save to and load from SON tag trees and files. The first tests read the tag
 * layout written by SaveSonTags through childNames and valueOf; the rest round-trip every
 * registered builder through SaveSon and LoadSon, feed missing, foreign, unknown and damaged
 * files, and check which files a shape reports as used. The last test shows the content data
 * folder written as a placeholder and resolved against the folder current at load time, a static
 * setting it restores afterwards.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "storage/son.h"
#include "storage/text_values.h"
#include "test_support.h"
#include "text_shapes/builders.h"

namespace {

// Names of the direct children in order, walking the sibling chain from firstTag.
QStringList childNames(const vyx::SonTag* Tag) {
  QStringList Names;
  for (vyx::SonTag* Child = Tag->firstTag(); Child; Child = Child->next()) Names << Child->name();
  return Names;
}

// "<missing>" makes an absent tag fail a comparison instead of matching an empty value.
QString valueOf(const vyx::SonTag* Tag, const QString& Name) {
  const vyx::SonTag* Child = Tag->findTag(Name);
  return Child ? Child->value() : QStringLiteral("<missing>");
}

TEST(ShapeTags, LayoutOfAShapeWithAStar) {
  TGR32_Shape Shape;
  Shape.SetBuilder(std::make_shared<TGR32_StarShape>(&Shape));
  Shape.SetCoreAngle(12.5f);
  vyx::SonTag Root(QStringLiteral("TGR32_Shape"));
  Shape.SaveSonTags(&Root, {});
  // Properties are written in this fixed order, the builder first.
  EXPECT_EQ(childNames(&Root), (QStringList{"Builder", "CoreAngle", "FillMode", "FillSolid", "FillGradient",
                                             "FillTexture", "ContureEnable", "ContureType", "ContureLength",
                                             "ContureColor"}));
  // Floats are written with a comma as decimal separator.
  EXPECT_EQ(valueOf(&Root, "CoreAngle"), "12,5");
  EXPECT_EQ(valueOf(&Root, "FillMode"), "0");
  // The fill and contour colours were never set, so these are the defaults, written as $ and eight
  // hex digits.
  EXPECT_EQ(valueOf(&Root, "FillSolid"), "$FF838BBA");
  EXPECT_EQ(valueOf(&Root, "ContureEnable"), "1");
  // The length is compared after parsing, not as text.
  EXPECT_EQ(float(textToFloat(valueOf(&Root, "ContureLength"))), 0.3f);
  EXPECT_EQ(valueOf(&Root, "ContureColor"), "$FF1A1A1A");
  // The Builder tag holds no value of its own; the builder is a child tag named by its class.
  EXPECT_EQ(valueOf(&Root, "Builder"), "");
  const vyx::SonTag* Builder = Root.findTag("Builder");
  EXPECT_EQ(childNames(Builder), QStringList{"TGR32_StarShape"});
  const vyx::SonTag* Star = Builder->firstTag();
  // A parametric figure stores its parameters, not its points.
  EXPECT_EQ(childNames(Star), (QStringList{"BeamCount", "CenterSize"}));
  EXPECT_EQ(valueOf(Star, "BeamCount"), "5");
  EXPECT_EQ(valueOf(Star, "CenterSize"), "40");
  // Without builder the tag stays empty.
  TGR32_Shape Plain;
  vyx::SonTag Empty;
  Plain.SaveSonTags(&Empty, {});
  // The Builder tag is written even without a builder, but then has no child.
  EXPECT_EQ(Empty.findTag("Builder")->firstTag(), nullptr);
}

TEST(ShapeTags, FreeFormSavesEveryFigureButDrawsTheFirst) {
  TGR32_Shape Shape;
  Shape.SetBuilder(std::make_shared<TGR32_ShapeBuilder>(&Shape));
  Shape.Polygon().Add(0, 0);
  Shape.Polygon().Add(0, 10);
  Shape.Polygon().Add(10.25, 10);
  Shape.Polygon().NewLine();
  Shape.Polygon().Add(3, 3);
  Shape.Polygon().Add(4, 4);
  vyx::SonTag Root;
  Shape.SaveSonTags(&Root, {});
  const vyx::SonTag* Figures = Root.findTag("Builder")->findTag("TGR32_ShapeBuilder");
  ASSERT_TRUE(Figures);
  // Each point is a PointX, PointY pair, and a Figure tag separates one figure from the next.
  EXPECT_EQ(childNames(Figures), (QStringList{"PointX", "PointY", "PointX", "PointY", "PointX", "PointY", "Figure",
                                              "PointX", "PointY", "PointX", "PointY"}));
  // The fifth child is the third point's PointX, 10.25 written with a comma.
  EXPECT_EQ(Figures->children()[4]->value(), "10,25");

  TGR32_Shape Loaded;
  // Loading recreates the free-form builder from its class tag and restores both figures.
  Loaded.LoadSonTags(&Root, {});
  EXPECT_EQ(Loaded.Polygon().Points, Shape.Polygon().Points);
  Loaded.Build({0, 0, 50, 50});
  ASSERT_EQ(Loaded.Drawed().Points.size(), 1u);
  // Only the first figure, three points, is drawn, though both were saved and loaded.
  EXPECT_EQ(Loaded.Drawed().Points.front().size(), 3u);
}

// Sets each builder's own parameters and every shape property to chosen values, saves to a file,
// loads into a new shape and compares.
TEST(ShapeFiles, EveryBuilderAndPropertyRoundTrips) {
  QTemporaryDir Dir;
  const QString Texture = Dir.filePath("paper.png");
  for (const TShapeBuilderClass& Class : ShapeBuilderClasses()) {
    TGR32_Shape Shape;
    ShapeBuilderPtr Builder = Class.Create(&Shape);
    Shape.SetBuilder(Builder);
    // dynamic_cast picks the parameters by builder type; the oval gets none and the free-form
    // builder gets three points.
    if (auto* Star = dynamic_cast<TGR32_StarShape*>(Builder.get())) {
      Star->SetBeamCount(7);
      Star->SetCenterSize(22.5f);
    } else if (auto* Triangle = dynamic_cast<TGR32_TriangleShape*>(Builder.get())) {
      Triangle->SetTypes(tstRectangular);
    } else if (auto* Rectangle = dynamic_cast<TGR32_RectangleShape*>(Builder.get())) {
      Rectangle->SetRounded(true);
      Rectangle->SetRadius(33);
    } else if (auto* Arrow = dynamic_cast<TGR32_ArrowShape*>(Builder.get())) {
      Arrow->SetWidth(44);
      Arrow->SetHeight(11);
    } else if (Class.Name == "TGR32_ShapeBuilder") {
      Shape.Polygon().Add(1.5, 2);
      Shape.Polygon().Add(8, 2);
      Shape.Polygon().Add(5, 9.75);
    }
    Shape.SetCoreAngle(33.25f);
    Shape.SetFillMode(sfmTexture);
    Shape.SetFillSolid(0x80123456);
    Shape.FillGradient().SetStyle(gsArrowL);
    Shape.FillTexture().SetName(Texture);
    Shape.SetContureEnable(false);
    Shape.SetContureType(sctDashed);
    Shape.SetContureLength(1.75f);
    Shape.SetContureColor(0xFFABCDEF);
    const QString File = Dir.filePath(Class.Name + ".son");
    ASSERT_TRUE(Shape.SaveSon(File)) << Class.Name.toStdString();

    TGR32_Shape Loaded;
    int Rebuilds = 0;
    // Counts rebuild notifications; loading has to raise at least one.
    Loaded.SetOnRebuild([&](TObject*) { ++Rebuilds; });
    ASSERT_TRUE(Loaded.LoadSon(File)) << Class.Name.toStdString();
    EXPECT_GT(Rebuilds, 0);
    ASSERT_TRUE(Loaded.Builder()) << Class.Name.toStdString();
    EXPECT_EQ(Loaded.Builder()->ClassName(), Class.Name);
    EXPECT_EQ(Loaded.CoreAngle(), 33.25f);
    EXPECT_EQ(Loaded.FillMode(), sfmTexture);
    EXPECT_EQ(Loaded.FillSolid(), 0x80123456u);
    EXPECT_EQ(Loaded.FillGradient().Style(), gsArrowL);
    EXPECT_EQ(Loaded.FillTexture().Name(), Texture);
    EXPECT_FALSE(Loaded.ContureEnable());
    EXPECT_EQ(Loaded.ContureType(), sctDashed);
    EXPECT_EQ(Loaded.ContureLength(), 1.75f);
    EXPECT_EQ(Loaded.ContureColor(), 0xFFABCDEFu);
    // The same parameters (or points) give the same outline.
    const TFloatRect Rect{0, 0, 120, 90};
    Shape.Build(Rect);
    Loaded.Build(Rect);
    // Builder parameters have no getters used here, so equal outlines for the same rectangle stand
    // in as their check.
    EXPECT_EQ(Loaded.Drawed().Points, Shape.Drawed().Points) << Class.Name.toStdString();
  }
}

TEST(ShapeFiles, ForeignMissingAndDamagedFiles) {
  QTemporaryDir Dir;
  TGR32_Shape Shape;
  auto Oval = std::make_shared<TGR32_OvalShape>(&Shape);
  Shape.SetBuilder(Oval);

  // A file that does not exist gives false.
  EXPECT_FALSE(Shape.LoadSon(Dir.filePath("none.son")));
  const QString Foreign = Dir.filePath("foreign.son");
  ASSERT_TRUE(velmino::test::writeFile(Foreign, "<Gradient><Style v=\"3\"/></Gradient>"));
  // A file whose root is not a TGR32_Shape tag gives false.
  EXPECT_FALSE(Shape.LoadSon(Foreign));

  // A builder class that is not registered is skipped: the shape keeps its builder.
  const QString Unknown = Dir.filePath("unknown.son");
  ASSERT_TRUE(velmino::test::writeFile(
      Unknown, "<TGR32_Shape><Builder><TGR32_Hexagon><Sides v=\"6\"/></TGR32_Hexagon></Builder>"
               "<CoreAngle v=\"15\"/></TGR32_Shape>"));
  EXPECT_TRUE(Shape.LoadSon(Unknown));
  EXPECT_EQ(Shape.Builder(), Oval.get());
  // Other tags of the same file still load after the unknown builder is skipped.
  EXPECT_EQ(Shape.CoreAngle(), 15.0f);

  const QString Damaged = Dir.filePath("damaged.son");
  ASSERT_TRUE(velmino::test::writeFile(
      Damaged, "<TGR32_Shape><Builder><TGR32_StarShape><BeamCount v=\"many\"/></TGR32_StarShape></Builder>"
               "</TGR32_Shape>"));
  // A value that does not parse throws EConvertError out of LoadSon instead of returning false.
  EXPECT_THROW(Shape.LoadSon(Damaged), EConvertError);
  const QString BadColour = Dir.filePath("colour.son");
  ASSERT_TRUE(velmino::test::writeFile(BadColour, "<TGR32_Shape><FillSolid v=\"$XYZ\"/></TGR32_Shape>"));
  EXPECT_THROW(Shape.LoadSon(BadColour), EConvertError);
}

TEST(ShapeFiles, UsesTheTextureFileAndResolvesTheDataFolder) {
  QTemporaryDir Data;
  const QString DataFolder = Data.path() + '/';
  const QString Texture = DataFolder + "Texture/linen.jpg";
  TGR32_Shape Shape;
  Shape.FillTexture().SetName(Texture);

  TGR32_SaveProperty Props;
  Props.DataFolder = DataFolder;
  QStringList Uses;
  Shape.GetUsesFile(Uses, Props);
  EXPECT_TRUE(Uses.isEmpty());  // files of the content library are referred to, not packed
  Props.IncludeData = true;
  Shape.GetUsesFile(Uses, Props);
  ASSERT_EQ(Uses.size(), 2);
  // The texture comes first of the two entries listed with IncludeData.
  EXPECT_EQ(Uses[0], Texture);

  // Shape files refer to the content library through "$DataFolder$".
  const QString Previous = TGR32_Shape::ContentDataFolder();
  // The content data folder is static, shared by every shape, so the test puts the previous value
  // back at the end.
  TGR32_Shape::SetContentDataFolder(DataFolder);
  QTemporaryDir Elsewhere;
  const QString File = Elsewhere.filePath("art.son");
  ASSERT_TRUE(Shape.SaveSon(File));
  // The saved file holds the placeholder instead of the temporary folder's path.
  EXPECT_TRUE(velmino::test::readFile(File).contains("$DataFolder$"));
  QTemporaryDir OtherData;
  TGR32_Shape::SetContentDataFolder(OtherData.path() + '/');
  TGR32_Shape Loaded;
  ASSERT_TRUE(Loaded.LoadSon(File));
  // Loading replaces the placeholder with the folder set at load time, so the texture moves to
  // OtherData.
  EXPECT_EQ(Loaded.FillTexture().Name(), OtherData.path() + "/Texture/linen.jpg");
  TGR32_Shape::SetContentDataFolder(Previous);
}

}  // namespace
