/*
 * Declares the rows of the package table and of its reward lines, each with a Fields() tuple
 * describing its columns. A package points to its contents through package_box, which several
 * reward lines can share as box_num. PackageDataManager reads the group, date and limit columns to
 * decide what is on sale.
 */
#pragma once

#include <cstdint>
#include <string>
#include <tuple>

#include "data/FieldDescriptor.h"

namespace game {

// A row of the package table.
struct Package_Data {
  std::int32_t idx = 0;
  // The sale queries compare this with kPlatform; lookups by number or page ignore it.
  std::int32_t os = 0;
  std::int32_t platform_share_num = 0;  // the package number
  std::string package_code;
  std::string package_name;  // language key
  std::int32_t price = 0;
  std::int32_t price_discount = 0;
  std::string discount;
  std::string start;  // UTC, "yyyy-MM-dd HH:mm:ss"
  // Read together with start; if either cannot be parsed, the row stays out of the sale queries.
  std::string end;
  std::int32_t eps_time = 0;
  std::int32_t package_type = 0;
  std::int32_t sub_type = 0;
  std::int32_t condition_type = 0;
  std::int32_t sale_limit_time = 0;
  std::string antecedent_package;  // comma-separated package numbers; "0" needs none
  // Counts granted purchases only; 0 means no limit.
  std::int32_t max_buy = 0;
  std::int32_t package_box = 0;
  // With 1, a purchase without the benefit gets half of each gem line; with other values gems are
  // not halved.
  std::int32_t benefit = 0;
  std::int32_t benefit_count = 0;
  std::int32_t eps_group_main = 0;
  // 0 marks the main packages, the only ones IsPurchaseAvailable looks at.
  std::int32_t eps_group_sub = 0;
  std::int32_t eps_sub_sortnum = 0;
  std::int32_t best_eps_group = 0;
  // Lower numbers are offered first within best_eps_group.
  std::int32_t best_eps_sortnum = 0;
  std::int32_t version = 0;
  std::int32_t page = 0;
  std::string icon_image;
  std::string banner_image;
  // GetPackageData searches by this column, not by page.
  std::int32_t page_os_share = 0;
  std::int32_t banner_sale_tag_type = 0;

  // Must list each new member as well, since a column missing here is not described.
  static constexpr auto Fields() {
    using P = Package_Data;
    return std::tuple{ORVESSA_FIELD(P, idx),
                      ORVESSA_FIELD(P, os),
                      ORVESSA_FIELD(P, platform_share_num),
                      ORVESSA_FIELD(P, package_code),
                      ORVESSA_FIELD(P, package_name),
                      ORVESSA_FIELD(P, price),
                      ORVESSA_FIELD(P, price_discount),
                      ORVESSA_FIELD(P, discount),
                      ORVESSA_FIELD(P, start),
                      ORVESSA_FIELD(P, end),
                      ORVESSA_FIELD(P, eps_time),
                      ORVESSA_FIELD(P, package_type),
                      ORVESSA_FIELD(P, sub_type),
                      ORVESSA_FIELD(P, condition_type),
                      ORVESSA_FIELD(P, sale_limit_time),
                      ORVESSA_FIELD(P, antecedent_package),
                      ORVESSA_FIELD(P, max_buy),
                      ORVESSA_FIELD(P, package_box),
                      ORVESSA_FIELD(P, benefit),
                      ORVESSA_FIELD(P, benefit_count),
                      ORVESSA_FIELD(P, eps_group_main),
                      ORVESSA_FIELD(P, eps_group_sub),
                      ORVESSA_FIELD(P, eps_sub_sortnum),
                      ORVESSA_FIELD(P, best_eps_group),
                      ORVESSA_FIELD(P, best_eps_sortnum),
                      ORVESSA_FIELD(P, version),
                      ORVESSA_FIELD(P, page),
                      ORVESSA_FIELD(P, icon_image),
                      ORVESSA_FIELD(P, banner_image),
                      ORVESSA_FIELD(P, page_os_share),
                      ORVESSA_FIELD(P, banner_sale_tag_type)};
  }
};

// A row of the package-reward table: one reward line of a package box.
struct Package_list {
  std::int32_t num = 0;
  std::int32_t box_num = 0;
  std::int32_t type = 0;
  // Text, because its form depends on type: "500" is a gem amount, while "12,3" is three of bag
  // kind 12 or of the costume row with idx 12.
  std::string quantity;

  static constexpr auto Fields() {
    return std::tuple{ORVESSA_FIELD(Package_list, num), ORVESSA_FIELD(Package_list, box_num),
                      ORVESSA_FIELD(Package_list, type), ORVESSA_FIELD(Package_list, quantity)};
  }
};

}  // namespace game
