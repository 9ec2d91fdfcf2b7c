// MasterCook XML (.mx2), as MasterCook 5 and later export it: a root
// <mx2>, a <Summ> list of the names it holds, then one <RcpE> per recipe.
//
//   <?xml version="1.0" standalone="yes" encoding="ISO-8859-1"?>
//   <!DOCTYPE mx2 SYSTEM "mx2.dtd">
//   <mx2 source="MasterCook" date="...">
//     <Summ><Nam>Leek Soup</Nam></Summ>
//     <RcpE name="Leek Soup" author="A. Cook">
//       <Serv qty="4"/><PrpT elapsed="0:45"/>
//       <CatS><CatT>Soups</CatT></CatS>
//       <IngR name="STOCK" code="S"/>
//       <IngR name="leeks" unit="large" qty="3"><IPrp>sliced</IPrp></IngR>
//       <DirS><DirT>Soften the leeks.</DirT></DirS>
//       <Note>Good the next day.</Note>
//       <RTxt><![CDATA[the recipe again as MasterCook text]]></RTxt>
//     </RcpE>
//   </mx2>
//
// Its declaration puts "standalone" before "encoding", which XML does not
// allow, and says ISO-8859-1 where the bytes are Windows-1252. The file is
// read by libxml2, recovering from faults, and never reaches outside
// itself: no DTD, external entity or network is ever loaded.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "import/format_reader.h"

// Whether a document's root element is <mx2>, past its declaration,
// comments and document type.
bool is_mastercook_xml(std::string_view document);
// The recipes of a MasterCook XML file, each <RcpE> read and given before
// the next is parsed: the file's bytes and one recipe's elements are held
// at a time. A DocumentReader.
std::size_t read_mastercook_xml(std::string document, const std::string& name, std::optional<Charset> from,
                                const InputEvents& events);
