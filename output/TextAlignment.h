#pragma once
// Horizontal and vertical placement of text in the slide's text controls.

enum TAlignment { taLeftJustify, taRightJustify, taCenter };
enum TTextLayout { tlTop, tlCenter, tlBottom };
