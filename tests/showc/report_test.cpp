// The report's counts and its used and unused features on a small show.
#include <gtest/gtest.h>

#include "showc_test_support.h"

namespace {

const char* SMALL_SHOW = R"(
texture wood size=64
  FillRct 1,2,3,4,5,6,7
  HueBrt 1,2,3
end
texture screen size=256 mode=target
end
scene a
  object ring SHAPE_TORUS grid=16x8 texture=wood blend=add
    mod SwirlY radius=1w amount=1w
  object crate SHAPE_BOX grid=2x2 normals=back
  object sun SHAPE_DIR_LIGHT
end
scene b
end
scene c
  object v SHAPE_VIEW scene=a
end
at bar 0
  SetScn scene=c
  SetCam preset=0
  inactive SetScn scene=b
end
at bar 2
  SetNorm object=a.ring normMode=hidden
end
)";

TEST(Report, CountsAndFeatures) {
    showlang::Show show;
    showlang::Diagnostics diags;
    ASSERT_TRUE(showlang::parseShow("main.show", show, diags, showc_test::loaderFor({{"main.show", SMALL_SHOW}})));
    const std::string report = showlang::reportShow(show);
    for (const char* line : {
             "scenes: 3\n", "objects: 4\n", "modifiers: 1\n",
             "grid points: 207\n",  // torus 17 x 9, box 6 faces of 3 x 3; lights and views have no grid
             "textures: 2 (1 render targets, 2 instructions; sides 64x1 256x1)\n", "events: 2\n",
             "commands: 3\n",  // the inactive command is stored but not counted
             "shapes used (4/29): SHAPE_BOX SHAPE_TORUS SHAPE_DIR_LIGHT SHAPE_VIEW\n",
             "texture opcodes used (2/51): FillRct HueBrt\n",
             "timeline commands used (3/13): SetScn SetCam SetNorm\n",
             "modifier kinds used (1/68): SwirlY\n",
             "blend modes used (2/7): opaque(0) add(1)\n",
             "blend modes unused (5/7): reverse-subtract(2) subtract(3) min(4) max(5) alpha(6)\n",
             "normal modes used (3/6): front(0) back(2) hidden(5)\n",
         })
        EXPECT_NE(report.find(line), std::string::npos) << "missing: " << line << "in:\n" << report;
}

// The report of a source and of the tables built from it count the same show: the tables' padding
// (undeclared materials and presets stored as zeros) is not counted as content.
TEST(Report, SourceAndItsTablesReportTheSame) {
    const std::string path = showc_test::sourceDir() + "feature.show";
    showlang::Show source, decoded;
    showlang::Diagnostics diags;
    ASSERT_TRUE(showlang::parseShow(path, source, diags));
    ShowTables tables;
    ASSERT_TRUE(showlang::compileShow(path, tables, diags));
    ASSERT_TRUE(showlang::readTables(tables, decoded, diags));
    EXPECT_EQ(showlang::reportShow(decoded), showlang::reportShow(source));
}

}  // namespace
