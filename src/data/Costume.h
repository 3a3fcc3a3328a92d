#pragma once

namespace game {

// An owned costume.
struct Costume {
  int gradeIdx = 0;
  int costumeNum = 0;
  int grade = 1;
  int subGrade = 0;
  int level = 1;
  int slot = 0;
  bool isEquip = false;
  bool isSynthesizable = false;
  bool isCheck = false;
};

}  // namespace game
